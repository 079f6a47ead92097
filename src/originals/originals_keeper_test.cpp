// Keeping originals through the built-in interpreter's lines, on temporary game trees.
#include "originals/originals_keeper.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "console/headless_frontend.hpp"
#include "shell/builtin_interpreter.hpp"
#include "support/fake_process_runner.hpp"
#include "support/temporary_tree.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

using Names = std::vector<std::string>;

// A copier that lets a test look at the disk just before each copy, and fail it.
class WatchedCopier final : public FileCopier {
public:
    // Called with each copy's target before anything is copied. A non-empty error it returns
    // becomes the copy's result, and the file is left as it was.
    std::function<std::error_code(const fs::path& target)> before;
    std::error_code copy(const fs::path& source, const fs::path& target) override {
        if (before) {
            if (const std::error_code error = before(target)) {
                return error;
            }
        }
        return m_copier.copy(source, target);
    }

private:
    // Does the real copying once the hook lets a copy through.
    PortableFileCopier m_copier;
};

// Each test gets a fresh tree. The game directory is its root, with KOV.EXE and two variants of it
// under SQUADATA. The data directory is TREVALO, with a note of its own and a side folder below
// it.
class OriginalsKeeperTest : public ::testing::Test {
protected:
    OriginalsKeeperTest() {
        tree.write("KOV.EXE", "the game");
        tree.write("SQUADATA/BIN/SQDDAY/KOV.EXE", "squadron day");
        tree.write("SQUADATA/BIN/OPENDAY/KOV.EXE", "open day");
        tree.write("TREVALO/README.TXT", "the add-on's own notes");
        tree.write("TREVALO/side/allied/SIDE.DAT", "allied side");
        tree.write("TREVALO/side/allied/RAF.MNU", "raf menu");
    }

    // Runs one interpreter line as if from a batch file, with the data directory as the current
    // one. in_game does the same from the game directory.
    void in_data(std::string_view line) { interpreter.run_file_line(line, tree / "TREVALO"); }
    void in_game(std::string_view line) { interpreter.run_file_line(line, tree.root()); }
    std::string manifest() const { return tree.read("TREVALO/ORIGINAL/MANIFEST.TXT"); }
    // Text of one screen row without trailing spaces. A row of spaces only comes back empty, since
    // find_last_not_of gives npos and npos + 1 wraps to zero.
    std::string printed_row(int row) const {
        std::string text = console.text_screen().row_text(row);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    testing::TemporaryTree tree;
    HeadlessFrontend keyboard;
    Console console{keyboard};
    testing::FakeProcessRunner runner;
    WatchedCopier copier;
    // Members are built in the order declared, so the keeper gets the tree and copier already made
    // and the interpreter gets the keeper. In reverse, the interpreter goes first, and the keeper,
    // whose destructor flushes, goes before the copier and the tree.
    OriginalsKeeper keeper{tree / "TREVALO", copier};
    BuiltinInterpreter interpreter{console, runner, copier, EmulatorSettings{}, &keeper};
};

// Two rounds of delete and copy on KOV.EXE keep "the game" only once, before the first change. The
// data directory's README.TXT is kept under DATA. The two side files copied twice into the game
// directory are only added names, with nothing kept.
TEST_F(OriginalsKeeperTest, KeepsEachOriginalOnceBeforeItsFirstChangeAndNothingForAddedFiles) {
    in_game("DEL KOV.EXE");
    in_game("COPY SQUADATA\\BIN\\SQDDAY\\KOV.EXE");
    in_game("DEL KOV.EXE");
    in_game("COPY SQUADATA\\BIN\\OPENDAY\\KOV.EXE");
    in_data("del *.txt");
    in_data("copy side\\allied\\*.* ..");
    in_data("copy side\\allied\\*.* ..");

    EXPECT_EQ(tree.read("KOV.EXE"), "open day");
    EXPECT_EQ(tree.names("TREVALO/ORIGINAL"), (Names{"DATA", "GAME", "MANIFEST.TXT"}));
    EXPECT_EQ(tree.names("TREVALO/ORIGINAL/GAME"), (Names{"KOV.EXE"}));
    EXPECT_EQ(tree.read("TREVALO/ORIGINAL/GAME/KOV.EXE"), "the game");
    EXPECT_EQ(tree.names("TREVALO/ORIGINAL/DATA"), (Names{"README.TXT"}));
    EXPECT_EQ(tree.read("TREVALO/ORIGINAL/DATA/README.TXT"), "the add-on's own notes");

    // Four names: KOV.EXE, SIDE.DAT and RAF.MNU of the game directory, and README.TXT of the data
    // directory.
    const ManifestState state = read_manifest(manifest());
    ASSERT_EQ(state.entries().size(), 4U);
    const ManifestEntry* game = state.find(KeptDirectory::Game, "KOV.EXE");
    ASSERT_NE(game, nullptr);
    // The kept digest's size is 8, the byte count of "the game".
    EXPECT_EQ(game->original,
              (FileDigest{8, FileDigester().digest(tree / "TREVALO/ORIGINAL/GAME/KOV.EXE")->hash}));
    // What was left is the last copy, the open day variant, and with that change confirmed nothing
    // is pending.
    EXPECT_EQ(game->left, FileDigester().digest(tree / "KOV.EXE"));
    EXPECT_TRUE(game->pending.empty());
    for (const std::string_view added : {"SIDE.DAT", "RAF.MNU"}) {
        const ManifestEntry* entry = state.find(KeptDirectory::Game, added);
        ASSERT_NE(entry, nullptr) << added;
        EXPECT_FALSE(entry->original.has_value());
        EXPECT_EQ(entry->left, FileDigester().digest(tree / added));
    }
    // README.TXT was deleted and not put back, so the program left no file under that name.
    EXPECT_EQ(state.find(KeptDirectory::Data, "README.TXT")->left, std::nullopt);
}

// No file is removed, and the copy and rename happen only in a folder below the data directory,
// which is not kept. The ORIGINAL folder is never even made.
TEST_F(OriginalsKeeperTest, LinesThatChangeNothingInEitherDirectoryLeaveNoTrace) {
    in_data("del *.?qm");                         // matches nothing
    in_data("copy side\\allied\\SIDE.DAT side");  // into a folder of the data directory
    in_data("ren side\\SIDE.DAT SIDE.OLD");
    in_data("del side\\SIDE.OLD");
    EXPECT_FALSE(tree.exists("TREVALO/ORIGINAL"));
}

TEST_F(OriginalsKeeperTest, JournalTellsOfEveryChangeBeforeItHappens) {
    // At each copy into the game directory, the journal on disk must already announce this very
    // file's new content as the one pending change. A run killed during the copy then still leaves
    // the change described.
    copier.before = [&](const fs::path& target) -> std::error_code {
        if (target.parent_path() == tree.root()) {
            const ManifestState state = read_manifest(manifest());
            const ManifestEntry* entry =
                state.find(KeptDirectory::Game, target.filename().string());
            const std::vector<LeftState> announced = {
                FileDigester().digest(tree / "TREVALO/side/allied" / target.filename())};
            EXPECT_TRUE(entry != nullptr && entry->pending == announced) << target;
        }
        return {};
    };
    in_data("copy side\\allied\\*.* ..");
    // After the run, both changes are confirmed.
    keeper.flush();
    const ManifestState state = read_manifest(manifest());
    EXPECT_TRUE(state.find(KeptDirectory::Game, "SIDE.DAT")->pending.empty());
    EXPECT_EQ(state.find(KeptDirectory::Game, "SIDE.DAT")->left,
              FileDigester().digest(tree / "SIDE.DAT"));
}

// A plain file where the ORIGINAL folder would go leaves no place to keep KOV.EXE. Both the delete
// and the copy must therefore be refused, and the game file stays.
TEST_F(OriginalsKeeperTest, AnOriginalThatCannotBeKeptIsNotChanged) {
    tree.write("TREVALO/ORIGINAL", "a file where the folder would go");
    in_game("DEL KOV.EXE");
    in_game("COPY SQUADATA\\BIN\\SQDDAY\\KOV.EXE");
    EXPECT_EQ(tree.read("KOV.EXE"), "the game");
    EXPECT_EQ(printed_row(1), "Access denied");
    EXPECT_EQ(printed_row(2), "File creation error");
    EXPECT_EQ(printed_row(3), "        0 file(s) copied");
}

TEST_F(OriginalsKeeperTest, ALaterRunGoesOnFromAJournalCutOffInTheMiddleOfALine) {
    in_game("DEL KOV.EXE");
    // Flushed first, so the fragment below is appended after complete lines only, like a run
    // killed in the middle of a write.
    keeper.flush();
    {
        std::ofstream journal(tree / "TREVALO/ORIGINAL/MANIFEST.TXT",
                              std::ios::app | std::ios::binary);
        journal << "W G 12 00000000";
    }
    OriginalsKeeper later(tree / "TREVALO", copier);
    BuiltinInterpreter next_run(console, runner, copier, EmulatorSettings{}, &later);
    next_run.run_file_line("COPY SQUADATA\\BIN\\SQDDAY\\KOV.EXE", tree.root());
    later.flush();
    const std::string text = manifest();
    // Nothing the later keeper writes may be glued onto the cut-off line, and the fragment itself
    // must be gone from the text.
    EXPECT_EQ(text.find("00000000"), std::string::npos);
    const ManifestState state = read_manifest(text);
    const ManifestEntry* entry = state.find(KeptDirectory::Game, "KOV.EXE");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->left, FileDigester().digest(tree / "KOV.EXE"));
    // The name started with the first run, so the later run keeps no second original over it.
    EXPECT_EQ(tree.read("TREVALO/ORIGINAL/GAME/KOV.EXE"), "the game");
}

TEST_F(OriginalsKeeperTest, AnOriginalWhoseChangeFailedIsKeptApartFromTheFileLeftInPlace) {
    // Only the copy onto KOV.EXE fails, as on a full disk, after the keeper has already announced
    // it.
    copier.before = [&](const fs::path& target) -> std::error_code {
        return target == tree / "KOV.EXE" ? std::make_error_code(std::errc::no_space_on_device)
                                          : std::error_code{};
    };
    in_game("COPY SQUADATA\\BIN\\SQDDAY\\KOV.EXE");
    EXPECT_EQ(printed_row(1), "Insufficient disk space");
    ASSERT_EQ(tree.read("KOV.EXE"), "the game");
    // The game writes into its own file where it is; the original kept must not change with it.
    std::ofstream(tree / "KOV.EXE", std::ios::app) << ", patched in place";
    // Had the kept original stayed a second name of KOV.EXE, the append above would show through
    // it. After the failed change it must be a copy apart.
    EXPECT_EQ(tree.read("TREVALO/ORIGINAL/GAME/KOV.EXE"), "the game");
}

TEST_F(OriginalsKeeperTest, AJournalLongerThanItsNamesNeedIsWrittenAnewSayingTheSame) {
    {
        // An earlier run, over before the later one begins (Windows replaces no open file).
        OriginalsKeeper earlier(tree / "TREVALO", copier);
        BuiltinInterpreter earlier_run(console, runner, copier, EmulatorSettings{}, &earlier);
        earlier_run.run_file_line("DEL KOV.EXE", tree.root());
        earlier_run.run_file_line("COPY SQUADATA\\BIN\\SQDDAY\\KOV.EXE", tree.root());
    }
    {
        // Many runs' changes of one name, the last one begun and never confirmed.
        std::ofstream journal(tree / "TREVALO/ORIGINAL/MANIFEST.TXT",
                              std::ios::app | std::ios::binary);
        // Each pass adds a removal, its confirmation, a write of the digest {1, 2} and its
        // confirmation. The closing removal is announced and never confirmed, so the name ends
        // with left {1, 2} and one pending removal.
        for (int run = 0; run < 2000; ++run) {
            journal << "X G KOV.EXE\nC G KOV.EXE\n"
                    << format_record({.kind = RecordKind::WillWrite,
                                      .directory = KeptDirectory::Game,
                                      .name = "KOV.EXE",
                                      .digest = {1, 2}})
                    << "C G KOV.EXE\n";
        }
        journal << "X G KOV.EXE\n";
    }
    const ManifestState long_state = read_manifest(manifest());
    // Its first change meets a journal far longer than its names need.
    OriginalsKeeper later(tree / "TREVALO", copier);
    BuiltinInterpreter next_run(console, runner, copier, EmulatorSettings{}, &later);
    next_run.run_file_line("copy side\\allied\\SIDE.DAT ..", tree / "TREVALO");
    later.flush();
    const std::string text = manifest();
    // KOV.EXE needs four records: K, a W with its C for the left state, and an X for the pending
    // removal. Fewer than 12 lines leaves room for the header and SIDE.DAT's few, not for the 8001
    // lines appended.
    EXPECT_LT(std::count(text.begin(), text.end(), '\n'), 12);
    const ManifestState state = read_manifest(text);
    const ManifestEntry* entry = state.find(KeptDirectory::Game, "KOV.EXE");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->original, long_state.find(KeptDirectory::Game, "KOV.EXE")->original);
    EXPECT_EQ(entry->left, (FileDigest{1, 2}));
    EXPECT_EQ(entry->pending, (std::vector<LeftState>{std::nullopt}));
    EXPECT_NE(state.find(KeptDirectory::Game, "SIDE.DAT"), nullptr);
    // The journal written anew goes through MANIFEST.NEW, which must be renamed away once
    // complete.
    EXPECT_FALSE(tree.exists("TREVALO/ORIGINAL/MANIFEST.NEW"));
}

TEST_F(OriginalsKeeperTest, RenamesJournalBothNames) {
    tree.write("TREVALO/MISSION1.1QM", "phase one, the add-on's own");
    // The wildcard rename turns MISSION1.1QM into MISSION1.sqm, with the case taken from the
    // pattern. The old name is kept and left with no file, and the new one is an added name
    // holding the old content.
    in_data("ren ????????.1qm ????????.sqm");
    keeper.flush();
    const ManifestState state = read_manifest(manifest());
    const ManifestEntry* old_name = state.find(KeptDirectory::Data, "MISSION1.1QM");
    const ManifestEntry* new_name = state.find(KeptDirectory::Data, "MISSION1.sqm");
    ASSERT_NE(old_name, nullptr);
    ASSERT_NE(new_name, nullptr);
    EXPECT_TRUE(old_name->original.has_value());
    EXPECT_EQ(old_name->left, std::nullopt);
    EXPECT_FALSE(new_name->original.has_value());
    // The new name's left state is the digest of the content the rename carried over.
    EXPECT_EQ(new_name->left, old_name->original);
    EXPECT_EQ(tree.read("TREVALO/ORIGINAL/DATA/MISSION1.1QM"), "phase one, the add-on's own");
}

}  // namespace
}  // namespace trevalo
