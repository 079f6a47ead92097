// Keeping and restoring the originals on a copy of the demo campaign: several squadrons, phases and
// launches through the real flows, then --restore's work, compared with the trees as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "console/headless_frontend.hpp"
#include "flows/campaign_run.hpp"
#include "flows/menus_flow_support.hpp"
#include "originals/originals_restore.hpp"
#include "support/fake_process_runner.hpp"
#include "support/temporary_tree.hpp"
#include "support/tree_snapshot.hpp"

namespace trevalo::menus_testing {
namespace {

namespace fs = std::filesystem;
using testing::snapshot_tree;

// The demo campaign installed over a game that has files of its own of the names the set-up
// copies, and an add-on data directory with files of its own that the set-up deletes.
class OriginalsOnTheDemoCampaign : public ::testing::Test {
protected:
    OriginalsOnTheDemoCampaign() {
        copy_demo_campaign(tree);
        tree.write("SIDE.DAT", "the game's own side file");
        tree.write("PHASE.DAT", "the game's own phase file");
        tree.write("TREVALO/README.TXT", "the add-on's notes, which the set-up's del *.txt takes");
        tree.write("TREVALO/OLDCAMP.SQM", "a mission of another add-on");
        before = snapshot_tree(tree.root());
    }

    // One run of the program from a squadron menu on, keeping originals as the program does; the
    // game it starts writes a file of its own.
    struct Run : CampaignRun {
        explicit Run(const fs::path& data_directory)
            : CampaignRun(data_directory, game(data_directory.parent_path()),
                          /*keep_originals=*/true) {}
        static std::unique_ptr<ProcessRunner> game(const fs::path& game_directory) {
            auto runner = std::make_unique<testing::FakeProcessRunner>();
            runner->on_run = [game_directory](const ProcessRequest&) {
                std::ofstream(game_directory / "PILOTS.SAV") << "written by the game";
                return ProcessOutcome{};
            };
            return runner;
        }
    };

    fs::path data() const { return tree / "TREVALO"; }
    // What the trees held before, with the file the game wrote.
    testing::TreeSnapshot before_with_the_games_file() const {
        testing::TreeSnapshot expected = before;
        expected["PILOTS.SAV"] = snapshot_tree(tree.root()).at("PILOTS.SAV");
        return expected;
    }
    RestoreReport restore() {
        PortableFileCopier copier;
        return restore_originals(data(), copier);
    }

    testing::TemporaryTree tree;
    testing::WorkingDirectoryGuard restore_working_directory;
    testing::TreeSnapshot before;
};

TEST_F(OriginalsOnTheDemoCampaign,
       SeveralSquadronsPhasesAndLaunchesThenOneRestoreGivesTheTreesBack) {
    {
        Run no19(data());
        no19.typist.answer("1").key().answer("2");
        ASSERT_TRUE(no19.allied().ok());
    }
    {
        Run again(data());  // already set up: only the slot restore, then phase 1
        again.typist.answer("1").key().answer("1");
        ASSERT_TRUE(again.allied().ok());
    }
    {
        Run no37(data());  // by night, a bomber squadron
        no37.typist.answer("8").key().answer("3");
        ASSERT_TRUE(no37.allied().ok());
    }
    {
        Run jg52(data());
        jg52.typist.answer("1").key().answer("3");
        ASSERT_TRUE(jg52.axis().ok());
    }
    {
        Run open(data());
        ASSERT_TRUE(open.launch(LaunchVariant::OpenNightTime).ok());
    }
    ASSERT_NE(snapshot_tree(tree.root()), before);
    // Kept: the game's KOV.EXE, SIDE.DAT and PHASE.DAT; the add-on's README.TXT and OLDCAMP.SQM.
    EXPECT_EQ(count_kept_originals(data()), 5);

    const RestoreReport report = restore();
    EXPECT_TRUE(report.all_restored());
    EXPECT_EQ(report.originals_restored, 5);
    EXPECT_EQ(snapshot_tree(tree.root()), before_with_the_games_file());

    // A second restore finds nothing more to do.
    EXPECT_FALSE(restore().anything_kept);
    EXPECT_EQ(snapshot_tree(tree.root()), before_with_the_games_file());

    // The next run sets up afresh and keeps the originals again.
    Run after(data());
    after.typist.answer("1").key().answer("2");
    ASSERT_TRUE(after.allied().ok());
    EXPECT_EQ(after.timeline.screens_ending("Setting up mission files...").size(), 1U);
    EXPECT_EQ(tree.read("TREVALO/ORIGINAL/GAME/SIDE.DAT"), "the game's own side file");
    EXPECT_EQ(count_kept_originals(data()), 5);
}

TEST_F(OriginalsOnTheDemoCampaign, WithComspecNothingIsKeptAndRestoreStillRestoresWhatWasKept) {
    {
        Run no19(data());
        no19.typist.answer("1").key().answer("2");
        ASSERT_TRUE(no19.allied().ok());
    }
    const testing::TreeSnapshot kept = snapshot_tree(tree / "TREVALO/ORIGINAL");
    {
        // A COMSPEC interpreter that does nothing at all: the set-up's lines reach it alone.
        auto runner = std::make_unique<testing::FakeProcessRunner>();
        HeadlessFrontend keyboard;
        Console console(keyboard);
        SystemShell comspec_shell(console, ShellSetup{.processes = std::move(runner),
                                                      .copier = nullptr,
                                                      .comspec = std::string("/bin/true"),
                                                      .working_directory = data(),
                                                      .keep_originals = true});
        ASSERT_TRUE(comspec_shell.run("del *.txt").ok());
    }
    EXPECT_EQ(snapshot_tree(tree / "TREVALO/ORIGINAL"), kept);
    EXPECT_TRUE(restore().all_restored());
    EXPECT_EQ(snapshot_tree(tree.root()), before_with_the_games_file());
}

}  // namespace
}  // namespace trevalo::menus_testing
