// What an interrupted run left, put right at the next start.
#include "originals/leftovers.hpp"

#include <gtest/gtest.h>

#include "support/temporary_tree.hpp"

namespace trevalo {
namespace {

using Names = std::vector<std::string>;

TEST(LeftoversTest, TheKeptProgramGoesBackAndTemporaryFilesGo) {
    testing::TemporaryTree tree;
    tree.write("KOV.EXE", "part of the vari");  // a killed interpreter's truncated copy
    tree.write("KOV.EXE.KEPT", "the old game");
    tree.write("~TREVALO0A1B2C3D.TMP", "part");
    tree.write("TREVALO/~TREVALO00000001.TMP", "part");
    tree.write("TREVALO/~trevalo00000002.tmp", "part");  // names ignore letter case
    tree.write("TREVALO/~TREVALO.TXT", "not a temporary file");
    tree.make_folder("TREVALO/~TREVALO00000003.TMP");  // folders are left alone
    tree.write("TREVALO/19.txt", "marker");

    EXPECT_EQ(clear_leftovers(tree / "TREVALO", "KOV.EXE"), Names{});
    EXPECT_EQ(tree.names(), (Names{"KOV.EXE", "TREVALO"}));
    EXPECT_EQ(tree.read("KOV.EXE"), "the old game");
    EXPECT_EQ(tree.names("TREVALO"), (Names{"19.txt", "~TREVALO.TXT", "~TREVALO00000003.TMP"}));
}

TEST(LeftoversTest, AKeptProgramReturnsEvenWhenNoneIsLeftAndANameIsKept) {
    testing::TemporaryTree tree;
    tree.make_folder("TREVALO");
    tree.write("kov.exe.kept", "the old game");
    EXPECT_EQ(clear_leftovers(tree / "TREVALO", "KOV.EXE"), Names{});
    EXPECT_EQ(tree.names(), (Names{"KOV.EXE", "TREVALO"}));
    EXPECT_EQ(tree.read("KOV.EXE"), "the old game");
    // Nothing to put right: nothing changes, and the root has no game directory to look at.
    EXPECT_EQ(clear_leftovers(tree / "TREVALO", "KOV.EXE"), Names{});
    EXPECT_EQ(tree.read("KOV.EXE"), "the old game");
    EXPECT_EQ(clear_leftovers("/", "KOV.EXE"), Names{});
}

}  // namespace
}  // namespace trevalo
