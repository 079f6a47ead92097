// The squadron set-up and the phase selection on real folders, run by the built-in interpreter:
// what they leave in the data directory and in the game directory above it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/headless_frontend.hpp"
#include "shell/system_shell.hpp"
#include "squadron/mission_setup.hpp"
#include "squadron/phase_selection.hpp"
#include "support/fake_process_runner.hpp"
#include "support/flow_timeline.hpp"
#include "support/setup_parameters.hpp"
#include "support/temporary_tree.hpp"

namespace trevalo {
namespace {

namespace fs = std::filesystem;
using testing::gc8ii_setup;
using testing::jg52_setup;
using testing::no19_setup;
using testing::TemporaryTree;

// The data directory is a folder of the game directory; the root of the tree is the game's.
constexpr std::string_view data = "TREVALO";

// The campaign's folders, each file holding its own path so a copy can be traced to its source.
// Squadron folders are spelt on disk as the campaign ships them; the lines spell them otherwise.
constexpr std::string_view campaign_files[] = {
    "side/allied/ALLIED.SID", "side/axis/AXIS.SID",     "nation/british/RAF.NAT",
    "nation/french/ADLA.NAT", "nation/german/LW.NAT",   "type/fighter/FIGHTER.TYP",
    "type/bomber/BOMBER.TYP", "phase/26may/P1.PHS",     "phase/26may/SHARED.PHS",
    "phase/29may/P2.PHS",     "phase/29may/SHARED.PHS", "phase/2jun/P3.PHS",
    "phase/2jun/SHARED.PHS",  "sqn/19Sqn/19.mnu",       "sqn/19Sqn/19.pic",
    "sqn/19Sqn/19.dat",       "sqn/19Sqn/19.txt",       "sqn/19Sqn/19BRIEF.txt",
    "sqn/19Sqn/19DAY01.1qm",  "sqn/19Sqn/19DAY02.1qm",  "sqn/19Sqn/19DAY03.2qm",
    "sqn/19Sqn/19DAY04.2qm",  "sqn/19Sqn/19DAY05.3qm",  "sqn/jg52/JG52.MNU",
    "sqn/jg52/JG52.PIC",      "sqn/jg52/JG52.DAT",      "sqn/jg52/JG52.TXT",
    "sqn/jg52/JG52M1.1QM",    "sqn/jg52/JG52M2.2QM",    "sqn/jg52/JG52M3.3QM",
    "sqn/gc8ii/GC8ii.txt",    "sqn/gc8ii/GC8.mnu",      "sqn/gc8ii/GC8.pic",
    "sqn/gc8ii/GC8.dat",      "sqn/gc8ii/GC8A.1qm",     "sqn/gc8ii/GC8B.2qm",
    "sqn/gc8ii/GC8C.3qm",
};

using Names = std::vector<std::string>;

class SetupOnRealFolders : public ::testing::Test {
protected:
    SetupOnRealFolders() {
        for (const std::string_view file : campaign_files) {
            tree.write(std::string(data) + "/" + std::string(file), file);
        }
        tree.write("KOV.EXE", "the game");
        fs::current_path(tree / data);
    }

    TemporaryTree tree;
    testing::WorkingDirectoryGuard restore_working_directory;  // made after the tree, undone first
    testing::Timeline timeline;
    testing::TimelineFrontend frontend{timeline};
    Console console{frontend};
    SystemShell system_shell{console,
                             ShellSetup{.processes = std::make_unique<testing::FakeProcessRunner>(),
                                        .copier = nullptr,
                                        .comspec = std::nullopt,
                                        .working_directory = tree / data}};
    testing::TimelineShell shell{system_shell, console, timeline};

    SetupOutcome set_up(const SetupParameters& parameters) {
        const Result<SetupOutcome> outcome = run_squadron_setup(console, shell, parameters);
        EXPECT_TRUE(outcome.ok());
        return outcome.ok() ? outcome.value() : SetupOutcome::AlreadySetUp;
    }
    void choose_phase(int phase) {
        frontend.keyboard.type(std::to_string(phase) + "\n");
        EXPECT_TRUE(run_phase_selection(console, shell).ok());
    }
    // The plain files of the data directory (its folders left out), sorted.
    Names data_files() const {
        Names files;
        for (const std::string& name : tree.names(data)) {
            if (fs::is_regular_file(tree / data / name)) {
                files.push_back(name);
            }
        }
        return files;
    }
    Names game_files() const {
        Names files = tree.names();
        std::erase(files, std::string(data));
        return files;
    }
    // No command line ran while anything could be seen on the screen.
    void expect_commands_ran_unseen() const {
        for (const std::string& event : timeline.events) {
            EXPECT_EQ(event.find(" ON SHOW"), std::string::npos) << event;
        }
    }
};

// What a full set-up of No.19 Squadron leaves: its slot and text files in the data directory, the
// side's, nation's, type's and squadron's files in the game directory.
const Names no19_data = {"19.txt",      "19BRIEF.txt", "19DAY01.1qm", "19DAY02.1qm",
                         "19DAY03.2qm", "19DAY04.2qm", "19DAY05.3qm"};
const Names no19_game = {"19.dat",      "19.mnu",  "19.pic", "ALLIED.SID",
                         "FIGHTER.TYP", "KOV.EXE", "RAF.NAT"};

TEST_F(SetupOnRealFolders, AFullSetUpPutsEveryFileInPlace) {
    EXPECT_EQ(set_up(no19_setup), SetupOutcome::SetUpNow);
    EXPECT_EQ(data_files(), no19_data);
    EXPECT_EQ(game_files(), no19_game);
    EXPECT_EQ(tree.read("19.mnu"), "sqn/19Sqn/19.mnu");
    EXPECT_EQ(tree.read(std::string(data) + "/19.txt"), "sqn/19Sqn/19.txt");
    expect_commands_ran_unseen();
}

TEST_F(SetupOnRealFolders, TheAxisFormCopiesNoDatFileAndTheFolderFormDoes) {
    EXPECT_EQ(set_up(jg52_setup), SetupOutcome::SetUpNow);
    EXPECT_EQ(data_files(), (Names{"JG52.TXT", "JG52M1.1QM", "JG52M2.2QM", "JG52M3.3QM"}));
    EXPECT_EQ(game_files(), (Names{"AXIS.SID", "JG52.MNU", "JG52.PIC", "KOV.EXE", "LW.NAT"}));

    // GC II/8's marker is named apart from its code, and arrives from the folder "gc8ii".
    EXPECT_EQ(set_up(gc8ii_setup), SetupOutcome::SetUpNow);
    EXPECT_EQ(data_files(), (Names{"GC8A.1qm", "GC8B.2qm", "GC8C.3qm", "GC8ii.txt"}));
    EXPECT_TRUE(tree.exists("GC8.dat"));
    EXPECT_TRUE(tree.exists("ADLA.NAT"));
    EXPECT_EQ(set_up(gc8ii_setup), SetupOutcome::AlreadySetUp);
    expect_commands_ran_unseen();
}

TEST_F(SetupOnRealFolders, ASecondSquadronsSetUpSendsTheFirstBackToAFullSetUp) {
    EXPECT_EQ(set_up(no19_setup), SetupOutcome::SetUpNow);
    EXPECT_EQ(set_up(jg52_setup), SetupOutcome::SetUpNow);
    // JG52's base copy deleted No.19's marker and slot files.
    EXPECT_FALSE(tree.exists(std::string(data) + "/19.txt"));
    EXPECT_EQ(data_files(), (Names{"JG52.TXT", "JG52M1.1QM", "JG52M2.2QM", "JG52M3.3QM"}));

    timeline = {};
    EXPECT_EQ(set_up(no19_setup), SetupOutcome::SetUpNow);
    EXPECT_EQ(data_files(), no19_data);
    EXPECT_EQ(timeline.screens.size(), 3U);  // announce, setting-up and done notices
}

TEST_F(SetupOnRealFolders, TheSameSquadronTwiceOnlyRestoresItsSlotFiles) {
    EXPECT_EQ(set_up(no19_setup), SetupOutcome::SetUpNow);
    choose_phase(2);
    ASSERT_EQ(data_files(), (Names{"19.txt", "19BRIEF.txt", "19DAY03.sqm", "19DAY04.sqm"}));
    // Anything the second run copied into the game directory would bring these back.
    fs::remove(tree / "19.mnu");
    fs::remove(tree / "ALLIED.SID");

    timeline = {};
    EXPECT_EQ(set_up(no19_setup), SetupOutcome::AlreadySetUp);
    // The active set is gone and every phase's slot files are back; the text files stayed.
    EXPECT_EQ(data_files(), no19_data);
    EXPECT_FALSE(tree.exists("19.mnu"));
    EXPECT_FALSE(tree.exists("ALLIED.SID"));
    EXPECT_EQ(timeline.events_of("run"), (Names{"run del *.?qm", R"(run copy sqn\19Sqn\*.?qm)"}));
    expect_commands_ran_unseen();
}

TEST_F(SetupOnRealFolders, TheMarkerFileDecidesThePath) {
    struct Case {
        std::string_view name;
        bool present;
        std::string_view content;
        bool already;
    };
    const Case cases[] = {
        {"missing", false, "", false},
        {"empty", true, "", false},
        {"one byte", true, "x", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.name));
        const std::string marker = std::string(data) + "/19.txt";
        fs::remove(tree / marker);
        if (test.present) {
            tree.write(marker, test.content);
            fs::last_write_time(tree / marker, testing::old_time());
        }
        const auto stamp = test.present ? fs::last_write_time(tree / marker) : fs::file_time_type{};

        const Result<bool> outcome = marker_test(shell, "19");
        ASSERT_TRUE(outcome.ok());
        EXPECT_EQ(outcome.value(), test.already);
        // A missing marker stays missing, an empty one is deleted, one with content is untouched.
        EXPECT_EQ(tree.exists(marker), test.already);
        if (test.already) {
            EXPECT_EQ(tree.read(marker), test.content);
            EXPECT_EQ(fs::last_write_time(tree / marker), stamp);
        }

        // The same marker decides the set-up's path.
        if (test.present) {
            tree.write(marker, test.content);
        }
        EXPECT_EQ(set_up(no19_setup),
                  test.already ? SetupOutcome::AlreadySetUp : SetupOutcome::SetUpNow);
    }
}

TEST_F(SetupOnRealFolders, EachPhaseLeavesOnlyItsOwnSlotFilesActive) {
    struct Case {
        int phase;
        Names data;
        std::string_view phase_file;
        std::string_view other_phase_files[2];
    };
    const Case cases[] = {
        {1,
         {"19.txt", "19BRIEF.txt", "19DAY01.sqm", "19DAY02.sqm"},
         "P1.PHS",
         {"P2.PHS", "P3.PHS"}},
        {2,
         {"19.txt", "19BRIEF.txt", "19DAY03.sqm", "19DAY04.sqm"},
         "P2.PHS",
         {"P1.PHS", "P3.PHS"}},
        {3, {"19.txt", "19BRIEF.txt", "19DAY05.sqm"}, "P3.PHS", {"P1.PHS", "P2.PHS"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.phase);
        for (const std::string_view file : {"P1.PHS", "P2.PHS", "P3.PHS", "SHARED.PHS"}) {
            fs::remove(tree / file);
        }
        // A fresh full set-up each time, as choosing another squadron in between would bring.
        fs::remove(tree / data / "19.txt");
        timeline = {};
        EXPECT_EQ(set_up(no19_setup), SetupOutcome::SetUpNow);
        choose_phase(test.phase);

        EXPECT_EQ(data_files(), test.data);
        EXPECT_TRUE(tree.exists(test.phase_file));
        EXPECT_EQ(tree.read("SHARED.PHS"), "phase/" +
                                               std::string(test.phase == 1   ? "26may"
                                                           : test.phase == 2 ? "29may"
                                                                             : "2jun") +
                                               "/SHARED.PHS");
        for (const std::string_view other : test.other_phase_files) {
            EXPECT_FALSE(tree.exists(other)) << other;
        }
        // The renamed slot files keep their content.
        EXPECT_EQ(
            tree.read(std::string(data) + "/" + test.data[2]),
            "sqn/19Sqn/" + test.data[2].substr(0, 7) + "." + std::to_string(test.phase) + "qm");
        EXPECT_TRUE(testing::window_shows_nothing(console.text_screen()));
        expect_commands_ran_unseen();
    }
}

TEST_F(SetupOnRealFolders, AnAxisUnitsPhaseSelectionWorksOnCapitalisedSlotFiles) {
    EXPECT_EQ(set_up(jg52_setup), SetupOutcome::SetUpNow);
    choose_phase(3);
    EXPECT_EQ(data_files(), (Names{"JG52.TXT", "JG52M3.sqm"}));
    EXPECT_TRUE(tree.exists("P3.PHS"));

    // The next run of the same unit restores all three phases' files in capitals again.
    EXPECT_EQ(set_up(jg52_setup), SetupOutcome::AlreadySetUp);
    EXPECT_EQ(data_files(), (Names{"JG52.TXT", "JG52M1.1QM", "JG52M2.2QM", "JG52M3.3QM"}));
}

}  // namespace
}  // namespace trevalo
