// The system's file copy on Windows against the copier contract; read-only files and names that
// only wide strings can hold.
#include <windows.h>

#include "platform/file_copy.hpp"
#include "support/file_copier_contract.hpp"

namespace trevalo::testing {

INSTANTIATE_TYPED_TEST_SUITE_P(System, FileCopierContract, SystemFileCopier);

namespace {

namespace fs = std::filesystem;

bool read_only(const fs::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

void set_read_only(const fs::path& file, bool on) {
    SetFileAttributesW(file.c_str(), on ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

// Game files copied from a CD are read-only; the next mission's copy must still replace them, as
// a rename does on other systems.
TEST(SystemFileCopierTest, AReadOnlyCopyIsReplacedByTheNextOne) {
    TemporaryTree tree;
    const fs::path first = tree.write("cd/first.mis", "first");
    set_read_only(first, true);
    SystemFileCopier copier;
    ASSERT_FALSE(copier.copy(first, tree / "a.mis"));
    EXPECT_TRUE(read_only(tree / "a.mis"));
    EXPECT_EQ(tree.read("a.mis"), "first");

    ASSERT_FALSE(copier.copy(tree.write("second.mis", "second"), tree / "a.mis"));
    EXPECT_EQ(tree.read("a.mis"), "second");
    EXPECT_FALSE(read_only(tree / "a.mis"));
    EXPECT_EQ(tree.names(), (std::vector<std::string>{"a.mis", "cd", "second.mis"}));
    set_read_only(first, false);
    set_read_only(tree / "a.mis", false);
}

TEST(SystemFileCopierTest, CopiesBetweenFoldersWhoseNamesNoSingleByteCodePageHolds) {
    TemporaryTree tree;
    const fs::path from = tree.root() / L"\u0141\u00f3d\u017a \u03a3\u03c4\u03bf\u03bb\u03bf\u03c2";
    const fs::path to = tree.root() / L"\u65e5\u672c";
    fs::create_directories(from);
    fs::create_directories(to);
    std::ofstream(from / L"\u017bURAW.MIS", std::ios::binary) << "mission";

    SystemFileCopier copier;
    ASSERT_FALSE(copier.copy(from / L"\u017bURAW.MIS", to / L"\u017bURAW.MIS"));
    std::ifstream copied(to / L"\u017bURAW.MIS", std::ios::binary);
    std::string content;
    std::getline(copied, content);
    EXPECT_EQ(content, "mission");
}

}  // namespace
}  // namespace trevalo::testing
