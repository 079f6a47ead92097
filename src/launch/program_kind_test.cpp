// Which files are DOS programs: by signature first, then by the name's extension.
#include "launch/program_kind.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/temporary_tree.hpp"

namespace trevalo {
namespace {

using namespace std::string_view_literals;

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
    for (const Case& test : cases) {
        EXPECT_EQ(classify_program(test.name, test.first_bytes, NativeFormat::ElfOrScript),
                  test.kind)
            << test.name << " starting " << ::testing::PrintToString(std::string(test.first_bytes));
    }
}

// A DOS header whose field at 0x3C points at `signature`, at `offset`.
std::string image_with(std::size_t offset, std::string_view signature) {
    // At least the whole DOS header, which holds the offset.
    std::string image(std::max<std::size_t>(offset + signature.size(), 0x40), '\0');
    image.replace(0, 2, "MZ");
    for (std::size_t i = 0; i < 4; ++i) {
        image[0x3c + i] = static_cast<char>(offset >> (8 * i) & 0xff);
    }
    image.replace(offset, signature.size(), signature);
    return image;
}

// On Windows a program of the system's own is a "PE" image; every other ".EXE" is for DOS.
TEST(ProgramKindTest, OnWindowsAPortableExecutableIsNativeAndAPlainDosImageIsNot) {
    const std::string_view pe("PE\0\0", 4);
    struct Case {
        std::string_view name;
        std::string header;
        ProgramKind kind;
    };
    const Case cases[] = {
        {"KOV.EXE", image_with(0x80, pe), ProgramKind::Native},
        {"trevalo.exe", image_with(0x40, pe), ProgramKind::Native},
        {"KOV.EXE", image_with(0x80, "PE"), ProgramKind::Dos},      // cut short
        {"KOV.EXE", image_with(0x80, "NE\0\0"), ProgramKind::Dos},  // a 16-bit Windows program
        {"KOV.EXE", std::string("MZ\x90\x00\x03\x00", 6),
         ProgramKind::Dos},  // no room for the field
        {"KOV.EXE", std::string("MZ\x90\x00", 4), ProgramKind::Dos},
        {"KOV.EXE", "#!/bin/sh\n", ProgramKind::Dos},  // no script is started by Windows itself
        {"KOV.EXE",
         "\x7f"
         "ELF\x02",
         ProgramKind::Dos},
        {"tool", image_with(0x80, pe), ProgramKind::Native},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(classify_program(test.name, test.header, NativeFormat::PortableExecutable),
                  test.kind)
            << test.name << " " << ::testing::PrintToString(test.header.substr(0, 8));
    }
    // Where the header points past what was read, it is no Windows program.
    std::string far = image_with(0x80, pe);
    far[0x3c + 3] = '\x7f';
    EXPECT_EQ(classify_program("KOV.EXE", far, NativeFormat::PortableExecutable), ProgramKind::Dos);
    // Elsewhere a Windows program named KOV.EXE is for the DOS emulator.
    EXPECT_EQ(classify_program("KOV.EXE", image_with(0x80, pe), NativeFormat::ElfOrScript),
              ProgramKind::Dos);
}

TEST(ProgramKindTest, ReadsTheFileAndJudgesAnUnreadableOneByItsName) {
    testing::TemporaryTree tree;
    constexpr NativeFormat posix = NativeFormat::ElfOrScript;
    EXPECT_EQ(classify_program(tree.write("KOV.EXE", "MZ"), posix), ProgramKind::Dos);
    EXPECT_EQ(classify_program(tree.write("ONE.EXE", "#"), posix), ProgramKind::Dos);
    EXPECT_EQ(classify_program(tree.write("TWO.EXE", "#!/bin/sh\nexit 0\n"), posix),
              ProgramKind::Native);
    EXPECT_EQ(classify_program(tree / "MISSING.COM", posix), ProgramKind::Dos);
    EXPECT_EQ(classify_program(tree / "missing", posix), ProgramKind::Native);
    const std::string windows_program = image_with(0x200, std::string_view("PE\0\0", 4));
    EXPECT_EQ(
        classify_program(tree.write("WIN.EXE", windows_program), NativeFormat::PortableExecutable),
        ProgramKind::Native);
}

}  // namespace
}  // namespace trevalo
