// Program kinds from first bytes, and the look-up of a program in a PATH-style list.
#include "app/program_check.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/temporary_tree.hpp"

namespace trevalo {
namespace {

namespace fs = std::filesystem;

// Upper-case MZ or ZM marks a DOS program, and the ELF magic or "#!" marks a native one. Lower
// case, too few bytes, or "#" without "!" give Unknown. The first case is built with an explicit
// length of 5 so the embedded zero byte stays in the string.
TEST(ProgramCheckTest, TheFirstBytesTellTheKind) {
    const std::pair<std::string, ProgramKind> cases[] = {
        {std::string("MZ\x90\0\3", 5), ProgramKind::Dos},
        {"ZM", ProgramKind::Dos},
        {"\x7f"
         "ELF\2\1",
         ProgramKind::Native},
        {"#!/bin/sh\n", ProgramKind::Native},
        {"", ProgramKind::Unknown},
        {"M", ProgramKind::Unknown},
        {"mz", ProgramKind::Unknown},
        {"\x7f"
         "EL",
         ProgramKind::Unknown},
        {"# a comment\n", ProgramKind::Unknown},
    };
    for (const auto& [bytes, kind] : cases) {
        // Streaming bytes names the failing input in the test output.
        EXPECT_EQ(program_kind_of_bytes(bytes), kind) << bytes;
    }
}

TEST(ProgramCheckTest, AProgramIsFoundInTheFirstFolderWhereItMayBeRun) {
    testing::TemporaryTree tree;
    const fs::path plain = tree.write("a/dosbox", "#!/bin/sh\n");
    const fs::path runnable = tree.write("b/dosbox", "#!/bin/sh\n");
    const fs::path later = tree.write("c/dosbox", "#!/bin/sh\n");
    // Execute bits are added to b and c and removed from a explicitly, so the outcome does not
    // depend on the mode the tree creates files with.
    fs::permissions(runnable, fs::perms::owner_exec, fs::perm_options::add);
    fs::permissions(later, fs::perms::owner_exec, fs::perm_options::add);
    fs::permissions(plain, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::remove);
    const std::string a = (tree / "a").string();
    const std::string b = (tree / "b").string();
    const std::string c = (tree / "c").string();

    // Search order decides: a is skipped as not runnable, so b wins; with c listed first, c wins.
    EXPECT_EQ(find_in_search_path("dosbox", a + ":" + b + ":" + c), runnable);
    EXPECT_EQ(find_in_search_path("dosbox", c + ":" + b), later);
    EXPECT_EQ(find_in_search_path("dosbox", a), std::nullopt);
    EXPECT_EQ(find_in_search_path("dosemu", a + ":" + b), std::nullopt);
    // An empty name finds nothing even in a folder that holds a runnable dosbox.
    EXPECT_EQ(find_in_search_path("", b), std::nullopt);
    // A name with a slash is the program itself, wherever PATH points.
    EXPECT_EQ(find_in_search_path(runnable.string(), a), runnable);
    EXPECT_EQ(find_in_search_path(plain.string(), b), std::nullopt);
    // A folder is not a program, even with its execute bits.
    EXPECT_EQ(find_in_search_path("b", tree.root().string()), std::nullopt);
}

}  // namespace
}  // namespace trevalo
