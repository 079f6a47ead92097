// Which files are DOS programs: by signature first, then by the name's extension.
#include "shell/program_kind.hpp"

#include <gtest/gtest.h>

#include "support/temporary_tree.hpp"

namespace trevalo {
namespace {

using namespace std::string_view_literals;

// Table-driven check of both classify_program overloads, each case pairing a name and first bytes
// with the expected kind. A complete ELF or "#!" prefix wins over any DOS name, and a DOS
// extension needs no signature. A name without a DOS extension stays native even when it starts
// with "MZ". The file overload is checked on real files and on missing ones.
TEST(ProgramKindTest, SignaturesBeatNamesAndDosNamesNeedNoSignature) {
    struct Case {
        std::string_view name;
        std::string_view first_bytes;
        ProgramKind kind;
    };
    const Case cases[] = {
        {"KOV.EXE", "MZ\x90\x00"sv, ProgramKind::Dos},
        {"KOV.EXE", "\xb4\x09\xba\x0d"sv,
         ProgramKind::Dos},  // a ".COM" image under the game's name
        {"kov.exe", "", ProgramKind::Dos},
        {"GAME.com", "\xe9\x00\x01"sv, ProgramKind::Dos},
        {"Setup.Bat", "@echo off", ProgramKind::Dos},
        {"KOV.EXE", "#!/bin/sh\n", ProgramKind::Native},  // the demo's stand-ins
        {"KOV.EXE",
         "\x7f"
         "ELF\x02\x01"sv,
         ProgramKind::Native},
        {"KOV.EXE",
         "\x7f"
         "EL"sv,
         ProgramKind::Dos},  // too short to be ELF
        {"KOV.EXE", " #!", ProgramKind::Dos},
        {"kov", "MZ", ProgramKind::Native},  // no DOS name: the system decides
        {"KOV.EXEC", "MZ", ProgramKind::Native},
        {"EXE", "MZ", ProgramKind::Native},
        {"game.sh", "echo", ProgramKind::Native},
    };
    // The streamed message names the failing case and prints its bytes readably.
    for (const Case& test : cases) {
        EXPECT_EQ(classify_program(test.name, test.first_bytes), test.kind)
            << test.name << " starting " << ::testing::PrintToString(std::string(test.first_bytes));
    }
}

TEST(ProgramKindTest, ReadsTheFileAndJudgesAnUnreadableOneByItsName) {
    testing::TemporaryTree tree;
    EXPECT_EQ(classify_program(tree.write("KOV.EXE", "MZ")), ProgramKind::Dos);
    // A single "#" is not the "#!" signature, so the ".EXE" name decides.
    EXPECT_EQ(classify_program(tree.write("ONE.EXE", "#")), ProgramKind::Dos);
    EXPECT_EQ(classify_program(tree.write("TWO.EXE", "#!/bin/sh\nexit 0\n")), ProgramKind::Native);
    // A missing file yields no bytes and is judged by its name alone.
    EXPECT_EQ(classify_program(tree / "MISSING.COM"), ProgramKind::Dos);
    EXPECT_EQ(classify_program(tree / "missing"), ProgramKind::Native);
}

}  // namespace
}  // namespace trevalo
