// Case-insensitive paths and pattern listings on a real temporary tree.
#include "dosname/dos_path.hpp"

#include <gtest/gtest.h>

#include "support/temporary_tree.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

// The fixture gives "19Sqn" two files whose letter case differs from the lookups. It also has a
// folder named like a ".1qm" file, so the listings can show that folders are left out.
class DosPathTest : public ::testing::Test {
protected:
    DosPathTest() {
        tree.write("TREVALO/sqn/19Sqn/19A.1qm", "a");
        tree.write("TREVALO/sqn/19Sqn/19a.MNU", "m");
        tree.make_folder("TREVALO/sqn/19Sqn/folder.1qm");
        tree.write("TREVALO/side/allied/b.mis", "b");
    }
    fs::path data() const { return tree / "TREVALO"; }
    testing::TemporaryTree tree;
};

TEST_F(DosPathTest, FollowsBackslashPathsWithoutRegardToCase) {
    // These lookups need a file system where names differing only in case are separate entries; on
    // any other, the test is skipped.
    if (!testing::names_differ_by_case(tree.root())) {
        GTEST_SKIP() << "names differing only in letter case are one file here";
    }
    struct Case {
        std::string_view path;
        std::optional<std::string> found;  // relative to the tree's root
    };
    // Every case starts from data(). Expected paths are relative to the tree root, so ".."
    // expecting "." means the root of the tree itself.
    const std::vector<Case> cases = {
        {"sqn\\19sqn", "TREVALO/sqn/19Sqn"},
        {"SQN\\19SQN\\19a.1QM", "TREVALO/sqn/19Sqn/19A.1qm"},
        {"side\\Allied", "TREVALO/side/allied"},
        {".\\side", "TREVALO/side"},
        {"..", "."},
        {"sqn\\..\\side", "TREVALO/side"},
        {"", "TREVALO"},
        {"sqn\\jg52", std::nullopt},
        {"\\sqn", std::nullopt},         // absolute: never used by the program's lines
        {"C:sqn", std::nullopt},         // drive letters mean nothing here
        {"sqn/19Sqn", std::nullopt},     // "/" is no separator, and no part of a name either
        {"sqn\\\\19Sqn", std::nullopt},  // an empty name
    };
    for (const Case& test : cases) {
        const auto found = resolve_dos_path(data(), test.path);
        if (test.found) {
            ASSERT_TRUE(found.has_value()) << test.path;
            // Both sides are normalised, so only the place reached is compared, not how the path
            // is spelled.
            EXPECT_EQ(fs::relative(*found, tree.root()).lexically_normal(),
                      fs::path(*test.found).lexically_normal())
                << test.path;
        } else {
            EXPECT_FALSE(found.has_value()) << test.path;
        }
    }
}

TEST_F(DosPathTest, GoesNoHigherThanTheRoot) {
    EXPECT_FALSE(resolve_dos_path("/", "..").has_value());
    // Once ".." reaches the root of the file system, the whole path fails instead of staying at
    // the root.
    EXPECT_FALSE(
        resolve_dos_path(data(), "..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..").has_value());
}

TEST_F(DosPathTest, PrefersTheExactSpellingOverOtherLetterCases) {
    if (!testing::names_differ_by_case(tree.root())) {
        GTEST_SKIP() << "names differing only in letter case are one file here";
    }
    // Two files whose names differ only in case, which the check above makes possible here.
    tree.write("game/kov.exe", "lower");
    tree.write("game/KOV.EXE", "upper");
    EXPECT_EQ(find_in_folder(tree / "game", "kov.exe")->filename(), "kov.exe");
    EXPECT_EQ(find_in_folder(tree / "game", "KOV.EXE")->filename(), "KOV.EXE");
    // Neither spelling: the first in byte order, the same every time.
    EXPECT_EQ(find_in_folder(tree / "game", "Kov.Exe")->filename(), "KOV.EXE");

    // The index read from the same folder must choose the same spellings as find_in_folder.
    FolderIndex index(tree / "game");
    EXPECT_EQ(index.find("kov.exe"), "kov.exe");
    EXPECT_EQ(index.find("Kov.Exe"), "KOV.EXE");
    EXPECT_FALSE(index.find("kov.com").has_value());
    EXPECT_TRUE(index.held_by_other("kov.exe", "kov.exe"));  // KOV.EXE holds it too
    // After removal only "kov.exe" is left under the key, and it is `self`, so no other entry
    // holds the name.
    index.remove("KOV.EXE");
    EXPECT_FALSE(index.held_by_other("KOV.EXE", "kov.exe"));
    // add() makes a new name findable without reading the folder again.
    index.add("kov.com");
    EXPECT_EQ(index.find("KOV.COM"), "kov.com");
}

// By name alone, "folder.1qm" matches both "*.*" and "*.?qm", so those expectations show that
// folders are skipped.
TEST_F(DosPathTest, ListsMatchingFilesInOrderAndNeverFolders) {
    const fs::path folder = data() / "sqn" / "19Sqn";
    const auto names = [&](std::string_view pattern) {
        std::vector<std::string> result;
        for (const fs::path& file : matching_files(folder, pattern)) {
            result.push_back(file.filename().string());
        }
        return result;
    };
    // "19A.1qm" comes before "19a.MNU" because 'A' sorts before 'a' in byte order.
    EXPECT_EQ(names("*.*"), (std::vector<std::string>{"19A.1qm", "19a.MNU"}));
    EXPECT_EQ(names("*.?qm"), (std::vector<std::string>{"19A.1qm"}));
    // The extension is matched without regard to case: "mnu" finds "MNU".
    EXPECT_EQ(names("*.mnu"), (std::vector<std::string>{"19a.MNU"}));
    EXPECT_TRUE(names("*.txt").empty());
    // A missing folder gives an empty list, not an exception.
    EXPECT_TRUE(matching_files(data() / "nothere", "*.*").empty());
}

TEST(DosPathSplitTest, SplitsBeforeTheLastName) {
    EXPECT_EQ(split_dos_path("sqn\\19Sqn\\*.?qm").folder, "sqn\\19Sqn");
    EXPECT_EQ(split_dos_path("sqn\\19Sqn\\*.?qm").name, "*.?qm");
    EXPECT_EQ(split_dos_path("KOV.EXE").folder, "");
    EXPECT_EQ(split_dos_path("KOV.EXE").name, "KOV.EXE");
}

}  // namespace
}  // namespace trevalo
