// What every FileCopier must do, as a typed test suite each implementation instantiates.
#pragma once

#include <gtest/gtest.h>

#include "originals/file_copier.hpp"
#include "support/temporary_tree.hpp"

namespace trevalo::testing {

// Each typed test gets a fresh TemporaryTree and a default-constructed Copier; throughout the
// suite, copy returns something false on success and something true on failure.
template <class Copier>
class FileCopierContract : public ::testing::Test {
protected:
    TemporaryTree m_tree;
    Copier copier;
};

TYPED_TEST_SUITE_P(FileCopierContract);

TYPED_TEST_P(FileCopierContract, CopiesBytesPermissionsAndModificationTime) {
    namespace fs = std::filesystem;
    TemporaryTree& tree = this->m_tree;
    // The explicit length keeps the embedded NUL byte and what follows it, which the one-argument
    // string constructor would cut off, so a copier that stops at a zero byte fails the byte
    // comparison.
    const fs::path source = tree.write("bin/KOV.EXE", std::string("#!/bin/sh\n\0\xff tail", 16));
    // Bits a umask of 022 would take away show whether they are set exactly.
    fs::permissions(source, fs::perms::owner_all | fs::perms::group_write | fs::perms::others_exec);
    // With the source's time set back, the equality check below shows that the time was carried
    // over, not just that the copy was written recently.
    fs::last_write_time(source, old_time());
    tree.make_folder("game");

    ASSERT_FALSE(this->copier.copy(source, tree / "game/KOV.EXE"));
    EXPECT_EQ(tree.read("game/KOV.EXE"), tree.read("bin/KOV.EXE"));
    EXPECT_EQ(fs::status(tree / "game/KOV.EXE").permissions(), fs::status(source).permissions());
    EXPECT_EQ(fs::last_write_time(tree / "game/KOV.EXE"), fs::last_write_time(source));
    // Listing only KOV.EXE shows that no temporary or side file is left in the target folder.
    EXPECT_EQ(tree.names("game"), std::vector<std::string>{"KOV.EXE"});
    // The copy is a file of its own, not another name of the source.
    EXPECT_FALSE(fs::equivalent(source, tree / "game/KOV.EXE"));
}

TYPED_TEST_P(FileCopierContract, ReplacesAnExistingTarget) {
    TemporaryTree& tree = this->m_tree;
    const auto source = tree.write("new/a.mis", "new content");
    tree.write("game/a.mis", "old content that is longer");
    ASSERT_FALSE(this->copier.copy(source, tree / "game/a.mis"));
    EXPECT_EQ(tree.read("game/a.mis"), "new content");
    EXPECT_EQ(tree.names("game"), std::vector<std::string>{"a.mis"});
    // Copying onto itself leaves the file as it was.
    ASSERT_FALSE(this->copier.copy(tree / "game/a.mis", tree / "game/a.mis"));
    EXPECT_EQ(tree.read("game/a.mis"), "new content");
}

TYPED_TEST_P(FileCopierContract, CopiesEmptyAndLargeFiles) {
    TemporaryTree& tree = this->m_tree;
    // At 3 MiB plus 17 the size is odd, so it is no multiple of any power-of-two buffer and a
    // final partial chunk is copied; the byte pattern also shifts every 4096 bytes, so a repeated
    // or misplaced block shows up.
    std::string large(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<char>(i * 7 + i / 4096);
    }
    ASSERT_FALSE(this->copier.copy(tree.write("empty.dat", ""), tree / "empty copy.dat"));
    ASSERT_FALSE(this->copier.copy(tree.write("large.dat", large), tree / "large copy.dat"));
    EXPECT_EQ(tree.read("empty copy.dat"), "");
    EXPECT_EQ(tree.read("large copy.dat"), large);
}

// Covers three failures: a missing source, a folder as source, and a target whose folder does not
// exist. Each must report failure, keep the old target and leave no other file.
TYPED_TEST_P(FileCopierContract, AFailedCopyLeavesTheTargetAndNoTemporaryFile) {
    TemporaryTree& tree = this->m_tree;
    tree.write("game/a.mis", "old");
    EXPECT_TRUE(this->copier.copy(tree / "nothere.mis", tree / "game/a.mis"));
    EXPECT_TRUE(this->copier.copy(tree.make_folder("a folder"), tree / "game/a.mis"));
    EXPECT_TRUE(this->copier.copy(tree.write("x.mis", "x"), tree / "game/nothere/x.mis"));
    EXPECT_EQ(tree.read("game/a.mis"), "old");
    EXPECT_EQ(tree.names("game"), std::vector<std::string>{"a.mis"});
}

// Each copier implementation instantiates these four tests with INSTANTIATE_TYPED_TEST_SUITE_P.
REGISTER_TYPED_TEST_SUITE_P(FileCopierContract, CopiesBytesPermissionsAndModificationTime,
                            ReplacesAnExistingTarget, CopiesEmptyAndLargeFiles,
                            AFailedCopyLeavesTheTargetAndNoTemporaryFile);

}  // namespace trevalo::testing
