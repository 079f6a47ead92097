// The dry run's scratch copy: linked files, copies where the program writes in place, folders with
// their permissions, symbolic links followed, the differences from the player's folder, and
// nothing left behind, by this run or by a killed one.
#include "app/scratch_copy.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/process_identity.hpp"
#include "support/temporary_tree.hpp"

namespace trevalo {
namespace {

namespace fs = std::filesystem;

// game has a top-level file, the reached folder TREVALO with nested files, and the journal folder
// TREVALO/ORIGINAL. place is the parent in which scratch folders are made.
class ScratchCopyTest : public ::testing::Test {
protected:
    ScratchCopyTest() {
        game.write("KOV.EXE", "the game");
        game.write("TREVALO/INTRO.BMP", "a picture");
        game.write("TREVALO/sqn/19Sqn/19.txt", "a marker");
        game.write("TREVALO/ORIGINAL/MANIFEST.TXT", "the journal");
        game.write("TREVALO/ORIGINAL/GAME/SIDE.DAT", "a kept original");
    }

    std::unique_ptr<ScratchCopy> make() {
        std::string error;
        // SQUADATA is reached but is only written by some tests. A reached folder that does not
        // exist is no error, because is_one_of's failed equivalent just means no match.
        auto scratch = ScratchCopy::make({.game_directory = game.root(),
                                          .reached_folders = {game / "TREVALO", game / "SQUADATA"},
                                          .copied_folders = {game / "TREVALO/ORIGINAL"}},
                                         place.root(), error);
        // This uses EXPECT, since the helper returns a value, and each caller then ASSERTs the
        // pointer is not null.
        EXPECT_NE(scratch, nullptr) << error;
        return scratch;
    }

    testing::TemporaryTree game;
    testing::TemporaryTree place;
};

TEST_F(ScratchCopyTest, FilesAreLinksButTheJournalIsACopyOfItsOwn) {
    const auto scratch = make();
    ASSERT_NE(scratch, nullptr);
    const auto same_file = [&](const char* relative) {
        return fs::equivalent(game / relative, scratch->game_directory() / relative);
    };
    EXPECT_TRUE(same_file("KOV.EXE"));
    EXPECT_TRUE(same_file("TREVALO/sqn/19Sqn/19.txt"));
    // SIDE.DAT lies in a subfolder of the copied folder, and copying applies only to a folder's
    // own files.
    EXPECT_TRUE(same_file("TREVALO/ORIGINAL/GAME/SIDE.DAT"));
    EXPECT_FALSE(same_file("TREVALO/ORIGINAL/MANIFEST.TXT"));
    EXPECT_EQ(testing::TemporaryTree::read_file(scratch->game_directory() /
                                                "TREVALO/ORIGINAL/MANIFEST.TXT"),
              "the journal");
    // Only the journal is copied, because every other file links within one file system.
    EXPECT_EQ(scratch->copied_files(), 1);
    EXPECT_EQ(scratch->to_scratch(game / "TREVALO"), scratch->game_directory() / "TREVALO");
    EXPECT_EQ(scratch->to_player(scratch->game_directory() / "TREVALO/INTRO.BMP"),
              fs::weakly_canonical(game / "TREVALO/INTRO.BMP"));
    EXPECT_EQ(scratch->to_player(place / "elsewhere"), place / "elsewhere");
}

TEST_F(ScratchCopyTest, ItsDifferencesAreWhatChangedInItAndNothingElse) {
    const auto scratch = make();
    ASSERT_NE(scratch, nullptr);
    const fs::path copy = scratch->game_directory();
    // Each file is a hard link, so removing a name and writing a new file never reaches the
    // player's file.
    fs::remove(copy / "TREVALO/INTRO.BMP");
    fs::remove(copy / "KOV.EXE");
    std::ofstream(copy / "KOV.EXE") << "a variant";
    std::ofstream(copy / "SIDE.DAT") << "copied in";
    // This appends to the journal in place. It is a copy of its own, so the player's journal keeps
    // its text, and the skipped path keeps it out of the result.
    std::ofstream(copy / "TREVALO/ORIGINAL/MANIFEST.TXT", std::ios::app) << "more";
    // Replaced by a file of the same bytes: no difference.
    fs::remove(copy / "TREVALO/sqn/19Sqn/19.txt");
    // The file has the same bytes but is no longer the same file, so same_contents must read it.
    std::ofstream(copy / "TREVALO/sqn/19Sqn/19.txt") << "a marker";

    const std::vector<TreeDifference> found = scratch->differences(game / "TREVALO/ORIGINAL");
    // Expected: KOV.EXE Replaced (new bytes), SIDE.DAT Added, and TREVALO/INTRO.BMP Removed,
    // sorted by path.
    ASSERT_EQ(found.size(), 3U);
    EXPECT_EQ(found[0].path, fs::path("KOV.EXE"));
    EXPECT_EQ(found[0].kind, TreeDifference::Kind::Replaced);
    EXPECT_EQ(found[1].path, fs::path("SIDE.DAT"));
    EXPECT_EQ(found[1].kind, TreeDifference::Kind::Added);
    EXPECT_EQ(found[2].path, fs::path("TREVALO/INTRO.BMP"));
    EXPECT_EQ(found[2].kind, TreeDifference::Kind::Removed);
    EXPECT_EQ(game.read("KOV.EXE"), "the game");
    EXPECT_EQ(game.read("TREVALO/ORIGINAL/MANIFEST.TXT"), "the journal");
}

// A folder of the game directory no run reaches is made empty, and its files are no difference.
TEST_F(ScratchCopyTest, FoldersNoRunReachesAreMadeEmpty) {
    // MAPS is not reached, so it is made empty and is not read in the player's tree either, which
    // means no Removed difference.
    game.write("MAPS/TREVALO.MAP", "the game's own map");
    // SQUADATA is reached, so its nested file is mirrored whole.
    game.write("SQUADATA/BIN/SQDDAY/KOV.EXE", "a variant");
    const auto scratch = make();
    ASSERT_NE(scratch, nullptr);
    EXPECT_TRUE(fs::is_directory(scratch->game_directory() / "MAPS"));
    EXPECT_TRUE(fs::is_empty(scratch->game_directory() / "MAPS"));
    EXPECT_TRUE(fs::exists(scratch->game_directory() / "SQUADATA/BIN/SQDDAY/KOV.EXE"));
    // An empty skipped path leaves nothing out, yet the result is still empty.
    EXPECT_TRUE(scratch->differences({}).empty());
}

TEST_F(ScratchCopyTest, ReadOnlyFoldersKeepTheirPermissionsAndAllIsRemovedAtTheEnd) {
    game.write("TREVALO/type/fighter/TYPE.DAT", "fighters");
    // Owner read and search without write.
    const fs::perms read_only = fs::perms::owner_read | fs::perms::owner_exec;
    fs::permissions(game / "TREVALO/type/fighter", read_only);
    {
        const auto scratch = make();
        ASSERT_NE(scratch, nullptr);
        const fs::path folder = scratch->game_directory() / "TREVALO/type/fighter";
        // As the system reports them for the player's folder (Windows has no such bits).
        EXPECT_EQ(fs::status(folder).permissions(),
                  fs::status(game / "TREVALO/type/fighter").permissions());
        EXPECT_TRUE(fs::exists(folder / "TYPE.DAT"));
    }
    EXPECT_TRUE(fs::is_empty(place.root()));
    // Write permission is given back so the fixture's tree can be removed.
    fs::permissions(game / "TREVALO/type/fighter", fs::perms::owner_all);
}

TEST_F(ScratchCopyTest, SymbolicLinksAreFollowed) {
    testing::TemporaryTree elsewhere;
    elsewhere.write("shared/PHASE.DAT", "a phase kept elsewhere");
    std::error_code error;
    // If the system refuses a link, the test is skipped.
    fs::create_directory_symlink(elsewhere / "shared", game / "TREVALO/phase", error);
    fs::create_symlink(elsewhere / "shared/PHASE.DAT", game / "PHASE.DAT", error);
    if (error) {
        GTEST_SKIP() << "no symbolic links here: " << error.message();
    }
    const auto scratch = make();
    ASSERT_NE(scratch, nullptr);
    const fs::path copy = scratch->game_directory();
    // Both links are followed: the folder becomes a real folder and the file a hard link to the
    // target.
    EXPECT_FALSE(fs::is_symlink(copy / "TREVALO/phase"));
    EXPECT_TRUE(fs::equivalent(copy / "TREVALO/phase/PHASE.DAT", elsewhere / "shared/PHASE.DAT"));
    EXPECT_FALSE(fs::is_symlink(copy / "PHASE.DAT"));
    EXPECT_TRUE(fs::equivalent(copy / "PHASE.DAT", elsewhere / "shared/PHASE.DAT"));
}

// A killed dry run leaves its folder: the next one removes it, but not one whose process runs.
TEST_F(ScratchCopyTest, TheFolderOfAKilledDryRunGoesWithTheNext) {
    constexpr int ended_process = 2'000'000'000;  // more than any system's process numbers
    // This guards the premise that the number names no live process.
    ASSERT_FALSE(process_is_running(ended_process));
    place.write("dry-run-" + std::to_string(ended_process) + "/game/KOV.EXE", "left behind");
    // Process 1 runs for as long as a POSIX system does.
    const bool first_process_runs = process_is_running(1);
    // This folder must stay exactly when process 1 is running.
    place.write("dry-run-1/game/KOV.EXE", "a running process's");
    // A name without the prefix must stay.
    place.write("notes.txt", "not a scratch copy");
    const auto scratch = make();
    ASSERT_NE(scratch, nullptr);
    EXPECT_FALSE(place.exists("dry-run-" + std::to_string(ended_process)));
    EXPECT_EQ(place.exists("dry-run-1/game/KOV.EXE"), first_process_runs);
    EXPECT_TRUE(place.exists("notes.txt"));
}

TEST(ScratchPlaceTest, APathLiesWithinAFolderOnlyBelowIt) {
    const fs::path game = fs::temp_directory_path() / "kov";
    EXPECT_TRUE(lies_within(game, game));
    EXPECT_TRUE(lies_within(game / "TREVALO" / "cache", game));
    // The ".." is removed lexically before comparing.
    EXPECT_TRUE(lies_within(game / "TREVALO" / ".." / "cache", game));
    // This is a sibling sharing a prefix. The relative path starts with "..", so it is not within
    // the folder, unlike a plain string prefix test.
    EXPECT_FALSE(lies_within(game / ".." / "kov-cache", game));
    EXPECT_FALSE(lies_within(fs::temp_directory_path(), game));
    // The temporary folder's trevalo lies outside temp/kov, so at least that place qualifies.
    EXPECT_FALSE(scratch_parent(game).empty());
    EXPECT_FALSE(lies_within(scratch_parent(game), game));
}

}  // namespace
}  // namespace trevalo
