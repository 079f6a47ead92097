// Restoring on temporary game trees changed by the built-in interpreter's lines: whole trees back
// as they were, files changed since left alone, runs killed part-way.
#include "originals/originals_restore.hpp"

#include <gtest/gtest.h>

#include "console/headless_frontend.hpp"
#include "shell/builtin_interpreter.hpp"
#include "support/fake_process_runner.hpp"
#include "support/temporary_tree.hpp"
#include "support/tree_snapshot.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

using testing::snapshot_tree;
using Names = std::vector<std::string>;

// The root stands for the game directory with KOV.EXE and SIDE.DAT, TREVALO for the data directory
// with the add-on's files and the side and squadron folders the set-up copies from; before records
// the whole tree for every restore to be compared against.
class OriginalsRestoreTest : public ::testing::Test {
protected:
    OriginalsRestoreTest() {
        tree.write("KOV.EXE", "the game");
        tree.write("SIDE.DAT", "the game's own side file");
        tree.write("SQUADATA/BIN/SQDDAY/KOV.EXE", "squadron day");
        tree.write("TREVALO/README.TXT", "the add-on's notes");
        tree.write("TREVALO/OLD.1QM", "the add-on's own mission");
        tree.write("TREVALO/EMPTY.TXT", "");
        tree.write("TREVALO/side/allied/SIDE.DAT", "allied side");
        tree.write("TREVALO/side/allied/RAF.MNU", "raf menu");
        tree.write("TREVALO/sqn/19Sqn/19.txt", "marker");
        tree.write("TREVALO/sqn/19Sqn/19M1.1QM", "mission one");
        tree.write("TREVALO/sqn/19Sqn/19M2.2QM", "mission two");
        fs::permissions(tree / "KOV.EXE", fs::perms::owner_all);
        before = snapshot_tree(tree.root());
    }

    // A set-up, a phase and a launch, as the program runs them.
    void set_up(BuiltinInterpreter& interpreter) {
        // In TREVALO these delete OLD.1QM, README.TXT and EMPTY.TXT, copy SIDE.DAT over the game's
        // own and RAF.MNU beside it, bring in 19.txt and both missions, then delete 19M2.2QM and
        // rename 19M1.1QM to 19M1.sqm; at the root KOV.EXE is swapped for the squadron-day one.
        for (const std::string_view line :
             {"del *.?qm", "del *.txt", "copy side\\allied\\*.* ..", "copy sqn\\19Sqn\\*.?qm",
              "copy sqn\\19Sqn\\*.txt", "del *.2qm", "ren ????????.1qm ????????.sqm"}) {
            interpreter.run_file_line(line, tree / "TREVALO");
        }
        interpreter.run_file_line("DEL KOV.EXE", tree.root());
        interpreter.run_file_line("COPY SQUADATA\\BIN\\SQDDAY\\KOV.EXE", tree.root());
    }
    void run_set_up() {
        // A fresh keeper on each call, so two calls act as two separate runs.
        OriginalsKeeper keeper(tree / "TREVALO", copier);
        BuiltinInterpreter interpreter(console, runner, copier, EmulatorSettings{}, &keeper);
        set_up(interpreter);
    }
    RestoreReport restore() { return restore_originals(tree / "TREVALO", copier); }

    testing::TemporaryTree tree;
    testing::TreeSnapshot before;
    HeadlessFrontend keyboard;
    Console console{keyboard};
    testing::FakeProcessRunner runner;
    PortableFileCopier copier;
};

TEST_F(OriginalsRestoreTest, PutsBothDirectoriesBackAsTheyWereAndASecondRestoreChangesNothing) {
    run_set_up();
    // The second run must not take the first run's results for originals: five are still counted,
    // as after one run.
    run_set_up();
    ASSERT_NE(snapshot_tree(tree.root()), before);
    EXPECT_EQ(count_kept_originals(tree / "TREVALO"),
              5);  // KOV.EXE, SIDE.DAT, README, OLD.1QM, EMPTY

    const RestoreReport report = restore();
    EXPECT_TRUE(report.anything_kept);
    EXPECT_TRUE(report.all_restored());
    EXPECT_EQ(report.originals_restored, 5);
    EXPECT_EQ(report.added_removed,
              3);  // RAF.MNU, 19.txt, 19M1.sqm; 19M1.1QM and 19M2.2QM are gone
    EXPECT_EQ(snapshot_tree(tree.root()), before);
    EXPECT_EQ(count_kept_originals(tree / "TREVALO"), 0);

    const RestoreReport again = restore();
    // The first restore removed the manifest, so the second finds nothing kept.
    EXPECT_FALSE(again.anything_kept);
    EXPECT_EQ(snapshot_tree(tree.root()), before);
}

TEST_F(OriginalsRestoreTest, FilesChangedSinceAreLeftAloneAndListedEveryTime) {
    run_set_up();
    // KOV.EXE had an original kept, RAF.MNU and 19M1.sqm were added by the run; all three now
    // differ from what the run left.
    tree.write("KOV.EXE", "patched by the player");
    tree.write("RAF.MNU", "edited by the player");
    tree.write("TREVALO/19M1.sqm", "saved over by the game");
    const RestoreReport report = restore();
    EXPECT_FALSE(report.all_restored());
    Names left;
    for (const RestoredName& file : report.changed_since) {
        // The cast turns the directory into its letter, G for the game directory and D for the
        // data one, as the expected names show.
        left.push_back(std::string(1, static_cast<char>(file.directory)) + " " + file.name);
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (Names{"D 19M1.sqm", "G KOV.EXE", "G RAF.MNU"}));
    EXPECT_EQ(tree.read("KOV.EXE"), "patched by the player");
    EXPECT_EQ(tree.read("SIDE.DAT"), "the game's own side file");
    EXPECT_EQ(tree.read("TREVALO/ORIGINAL/GAME/KOV.EXE"),
              "the game");  // still there to take by hand
    // Only KOV.EXE's original stays listed: the other two names have no original, and every
    // restored name was dropped from the manifest.
    EXPECT_EQ(count_kept_originals(tree / "TREVALO"), 1);

    const testing::TreeSnapshot after_first = snapshot_tree(tree.root());
    // Judging again finds the same three still listed and touches nothing.
    const RestoreReport again = restore();
    EXPECT_EQ(again.changed_since.size(), 3U);
    EXPECT_EQ(again.originals_restored + again.added_removed, 0);
    EXPECT_EQ(snapshot_tree(tree.root()), after_first);

    // Once the player puts them back as trevalo left them, the rest restores.
    tree.write("KOV.EXE", "squadron day");
    tree.write("RAF.MNU", "raf menu");
    tree.write("TREVALO/19M1.sqm", "mission one");
    EXPECT_TRUE(restore().all_restored());
    EXPECT_EQ(testing::without(snapshot_tree(tree.root()), "KOV.EXE"),
              testing::without(before, "KOV.EXE"));
}

// Stands for a kill: thrown from a copy, it ends the run at that point, and the keeper writes no
// more than it had buffered.
struct Killed {};

// Copies until the given copy, then "kills" the run either just before it or just after it.
class KillingCopier final : public FileCopier {
public:
    // copies_left is how many copies go through before the killed one: 0 kills the first copy, 2
    // the third.
    KillingCopier(int copies_left, bool after_the_copy)
        : m_copies_left(copies_left), m_after(after_the_copy) {}
    std::error_code copy(const fs::path& source, const fs::path& target) override {
        const bool last = m_copies_left-- == 0;
        if (last && !m_after) {
            throw Killed{};
        }
        // With after_the_copy the target is written before the throw, so the run dies with that
        // file in place but whatever should follow it undone.
        const std::error_code error = m_copier.copy(source, target);
        if (last) {
            throw Killed{};
        }
        return error;
    }

private:
    int m_copies_left;
    bool m_after;
    PortableFileCopier m_copier;
};

TEST_F(OriginalsRestoreTest, RunsKilledAtAnyCopyStillRestore) {
    // Every copy of a set-up in turn, the originals kept included, the kill just before or after
    // it.
    for (int copies = 0; copies < 14; ++copies) {
        // Each case ends with a full restore that must match before, so the next case starts from
        // the same tree.
        for (const bool after_the_copy : {false, true}) {
            SCOPED_TRACE("killed at copy " + std::to_string(copies) +
                         (after_the_copy ? ", after it" : ", before it"));
            {
                // The braces end the keeper and interpreter before restore reads the manifest, so
                // whatever the keeper does when destroyed has happened by then.
                KillingCopier killing(copies, after_the_copy);
                OriginalsKeeper keeper(tree / "TREVALO", killing);
                BuiltinInterpreter interpreter(console, runner, killing, EmulatorSettings{},
                                               &keeper);
                try {
                    set_up(interpreter);
                } catch (const Killed&) {
                }
            }
            const RestoreReport report = restore();
            EXPECT_TRUE(report.all_restored());
            EXPECT_EQ(snapshot_tree(tree.root()), before);
        }
    }
}

TEST_F(OriginalsRestoreTest, AKeptCopyNobodyJournaledIsRemovedAndADamagedOneIsNotPutBack) {
    run_set_up();
    // Listed nowhere in the manifest, so tidying removes it.
    tree.write("TREVALO/ORIGINAL/GAME/STRAY.DAT",
               "kept by a run killed before it wrote the journal");
    // Its digest no longer matches, so SIDE.DAT keeps the allied copy and this kept copy stays
    // listed; KOV.EXE's copy moved back into place, leaving SIDE.DAT alone in the folder.
    tree.write("TREVALO/ORIGINAL/GAME/SIDE.DAT", "damaged");
    const RestoreReport report = restore();
    ASSERT_EQ(report.failed.size(), 1U);
    EXPECT_EQ(report.failed[0].name, "SIDE.DAT");
    EXPECT_EQ(report.failed[0].reason, "its kept copy is missing or damaged");
    EXPECT_EQ(tree.read("SIDE.DAT"), "allied side");
    EXPECT_EQ(tree.names("TREVALO/ORIGINAL/GAME"), (Names{"SIDE.DAT"}));
}

TEST_F(OriginalsRestoreTest, TheRunAfterARestoreKeepsTheOriginalsAfresh) {
    run_set_up();
    ASSERT_TRUE(restore().all_restored());
    // After a full restore the manifest is gone, so this run keeps the files as they are now, and
    // KOV.EXE's kept copy is the game's own again.
    run_set_up();
    EXPECT_EQ(tree.read("TREVALO/ORIGINAL/GAME/KOV.EXE"), "the game");
    ASSERT_TRUE(restore().all_restored());
    EXPECT_EQ(snapshot_tree(tree.root()), before);
}

}  // namespace
}  // namespace trevalo
