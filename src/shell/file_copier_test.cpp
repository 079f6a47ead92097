// The atomic copy: content, permission bits and time kept; nothing left behind when it fails.
#include "shell/file_copier.hpp"

#include <gtest/gtest.h>

#include "support/temporary_tree.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

// Checks FileCopier::copy on a fresh temporary tree for each test: a successful copy returns an
// empty error code, and the target's bytes, permission bits and modification time then match the
// source's. After every copy, good or failed, the target's folder must list only the target's
// name, so no temporary file is left beside it.
class FileCopierTest : public ::testing::Test {
protected:
    testing::TemporaryTree tree;
    FileCopier copier;
};

TEST_F(FileCopierTest, CopiesBytesPermissionsAndModificationTime) {
    // The explicit length keeps the bytes after the embedded NUL, including the 0xff byte, which a
    // plain C-string constructor would cut off at the NUL.
    const fs::path source = tree.write("bin/KOV.EXE", std::string("#!/bin/sh\n\0\xff tail", 16));
    fs::permissions(source, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // An old time shows that the copy keeps the source's time rather than taking the moment of
    // copying.
    fs::last_write_time(source, testing::old_time());
    tree.make_folder("game");

    ASSERT_FALSE(copier.copy(source, tree / "game/KOV.EXE"));
    EXPECT_EQ(tree.read("game/KOV.EXE"), tree.read("bin/KOV.EXE"));
    EXPECT_EQ(fs::status(tree / "game/KOV.EXE").permissions(), fs::status(source).permissions());
    EXPECT_EQ(fs::last_write_time(tree / "game/KOV.EXE"), fs::last_write_time(source));
    EXPECT_EQ(tree.names("game"), std::vector<std::string>{"KOV.EXE"});
}

TEST_F(FileCopierTest, ReplacesAnExistingTarget) {
    const fs::path source = tree.write("new/a.mis", "new content");
    tree.write("game/a.mis", "old content that is longer");
    ASSERT_FALSE(copier.copy(source, tree / "game/a.mis"));
    EXPECT_EQ(tree.read("game/a.mis"), "new content");
    EXPECT_EQ(tree.names("game"), std::vector<std::string>{"a.mis"});
}

TEST_F(FileCopierTest, AFailedCopyLeavesTheTargetAndNoTemporaryFile) {
    tree.write("game/a.mis", "old");
    // A missing source and, below, a folder as source must both fail, leave the old content in
    // place and leave no temporary file.
    const std::error_code missing_source = copier.copy(tree / "nothere.mis", tree / "game/a.mis");
    EXPECT_TRUE(missing_source);
    const fs::path folder_source = tree.make_folder("a folder");
    EXPECT_TRUE(copier.copy(folder_source, tree / "game/a.mis"));
    EXPECT_EQ(tree.read("game/a.mis"), "old");
    EXPECT_EQ(tree.names("game"), std::vector<std::string>{"a.mis"});
}

}  // namespace
}  // namespace trevalo
