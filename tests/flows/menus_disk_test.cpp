// Whole squadron flows on a copy of the demo campaign, run by the built-in interpreter and the real
// launcher: what a run leaves in the data directory and in the game directory above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/main_flow.hpp"
#include "flows/campaign_run.hpp"
#include "flows/menus_flow_support.hpp"
#include "support/fake_process_runner.hpp"
#include "support/temporary_tree.hpp"

namespace trevalo::menus_testing {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char letter) {
        return static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
    });
    return text;
}

// The plain files of a folder, in capitals (names are matched without regard to letter case, so
// the case a copy or a rename leaves is not part of what a run promises), sorted.
Names files_in(const fs::path& folder) {
    Names names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            names.push_back(upper(entry.path().filename().string()));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The demo campaign as a user lays it out, in a temporary game directory.
class MenusOnTheDemoCampaign : public ::testing::Test {
protected:
    MenusOnTheDemoCampaign() { copy_demo_campaign(tree); }

    // One run of the program from the chosen menu on; the game it starts is only recorded.
    struct Run : CampaignRun {
        explicit Run(const fs::path& data_directory)
            : CampaignRun(data_directory, std::make_unique<testing::FakeProcessRunner>()) {}
    };

    fs::path data() const { return tree / "TREVALO"; }
    // The data directory's state: its text files and mission slot files.
    Names data_files() const {
        Names names = files_in(data());
        std::erase_if(names, [](const std::string& name) {
            return !name.ends_with(".TXT") && !name.ends_with("QM");
        });
        return names;
    }
    Names game_files() const { return files_in(tree.root()); }
    std::string game_file(std::string_view name) const { return tree.read(name); }
    std::string variant(std::string_view folder) const {
        return tree.read("SQUADATA/BIN/" + std::string(folder) + "/KOV.EXE");
    }

    testing::TemporaryTree tree;
    testing::WorkingDirectoryGuard restore_working_directory;
};

TEST_F(MenusOnTheDemoCampaign, No19SetUpAndFlownInPhase2) {
    Run run(data());
    run.typist.answer("1").key().answer("2");
    ASSERT_TRUE(run.allied().ok());

    EXPECT_EQ(data_files(), (Names{"19.TXT", "19SQNM3.SQM", "19SQNM4.SQM", "ROSTER.TXT"}));
    EXPECT_EQ(game_files(), (Names{"19SQN.DAT", "19SQN.MNU", "19SQN.PIC", "KOV.EXE", "NATION.DAT",
                                   "PHASE.DAT", "SIDE.DAT", "TYPE.DAT"}));
    EXPECT_NE(game_file("SIDE.DAT").find("Allied"), std::string::npos);
    EXPECT_NE(game_file("NATION.DAT").find("Great Britain"), std::string::npos);
    EXPECT_NE(game_file("TYPE.DAT").find("fighters"), std::string::npos);
    EXPECT_NE(game_file("PHASE.DAT").find("phase 2"), std::string::npos);
    EXPECT_EQ(game_file("KOV.EXE"), variant("SQDDAY"));
}

TEST_F(MenusOnTheDemoCampaign, No37OnBothPathsFliesByNight) {
    {
        Run first(data());
        first.typist.answer("8").key().answer("1");
        ASSERT_TRUE(first.allied().ok());
        EXPECT_EQ(data_files(), (Names{"37.TXT", "37SQNM1.SQM", "37SQNM2.SQM", "ROSTER.TXT"}));
        EXPECT_NE(game_file("TYPE.DAT").find("bombers"), std::string::npos);
        EXPECT_EQ(game_file("KOV.EXE"), variant("SQDNITE"));
    }
    // The marker came with the squadron's files: the second run only restores the slot files.
    fs::remove(tree / "37SQN.MNU");
    Run second(data());
    second.typist.answer("8").key().answer("3");
    ASSERT_TRUE(second.allied().ok());
    EXPECT_EQ(data_files(), (Names{"37.TXT", "37SQNM5.SQM", "37SQNM6.SQM", "ROSTER.TXT"}));
    EXPECT_FALSE(fs::exists(tree / "37SQN.MNU"));
    EXPECT_NE(game_file("PHASE.DAT").find("phase 3"), std::string::npos);
    EXPECT_EQ(game_file("KOV.EXE"), variant("SQDNITE"));
    EXPECT_EQ(second.timeline.screens_ending("Proceding to phase selection...").size(), 1U);
}

TEST_F(MenusOnTheDemoCampaign, No110AlreadySetUpStartsByNightWhenAsked) {
    {
        Run first(data());
        first.typist.answer("7").key().answer("1");
        ASSERT_TRUE(first.allied().ok());
        EXPECT_EQ(game_file("KOV.EXE"), variant("SQDDAY"));  // a fresh set-up flies by day
    }
    Run second(data());
    second.typist.answer("7").key().answer("3").answer("2").answer("2");
    ASSERT_TRUE(second.allied().ok());
    EXPECT_EQ(second.timeline.screens_ending("Proceding to phase selection...").size(), 1U);
    EXPECT_EQ(data_files(), (Names{"110.TXT", "110SQNM3.SQM", "110SQNM4.SQM", "ROSTER.TXT"}));
    EXPECT_NE(game_file("PHASE.DAT").find("phase 2"), std::string::npos);
    EXPECT_EQ(game_file("KOV.EXE"), variant("SQDNITE"));
}

TEST_F(MenusOnTheDemoCampaign, JG52SetUpAndFlownInPhase3) {
    Run run(data());
    run.typist.answer("1").key().answer("3");
    ASSERT_TRUE(run.axis().ok());
    EXPECT_EQ(data_files(), (Names{"JG52.TXT", "JG52M5.SQM", "JG52M6.SQM", "ROSTER.TXT"}));
    // No type set and no ".dat" file for the Axis units.
    EXPECT_EQ(game_files(),
              (Names{"JG52.MNU", "JG52.PIC", "KOV.EXE", "NATION.DAT", "PHASE.DAT", "SIDE.DAT"}));
    EXPECT_NE(game_file("SIDE.DAT").find("Axis"), std::string::npos);
    EXPECT_NE(game_file("NATION.DAT").find("Germany"), std::string::npos);
    EXPECT_EQ(game_file("KOV.EXE"), variant("SQDDAY"));
}

TEST_F(MenusOnTheDemoCampaign, STG2AfterAnotherSquadronRunsItsFullSetUpWithItsNote) {
    {
        Run first(data());
        first.typist.answer("1").key().answer("1");
        ASSERT_TRUE(first.allied().ok());
    }
    Run second(data());
    second.typist.answer("8").key().answer("2");
    ASSERT_TRUE(second.axis().ok());
    // No.19's marker and slot files went with STG2's base copy; the Allied type file stays in the
    // game directory, which the Axis set-up does not clean.
    EXPECT_EQ(data_files(), (Names{"ROSTER.TXT", "STG2.TXT", "STG2M3.SQM", "STG2M4.SQM"}));
    EXPECT_TRUE(fs::exists(tree / "TYPE.DAT"));
    EXPECT_NE(game_file("SIDE.DAT").find("Axis"), std::string::npos);
    EXPECT_EQ(game_file("KOV.EXE"), variant("SQDDAY"));
    const auto notices = second.timeline.screens_ending("Setting up mission files...");
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_EQ(notices[0][5],
              framed("For greater immersion the Dive Siren can be activated by selecting"));
}

// A line that cannot write a file (here a folder lies where a file must go) stops the run before
// the game: the marker goes if it came, so the next run sets the squadron up afresh, and KOV.EXE
// stays as it was.
struct FailedLineCase {
    const char* name;
    bool axis;                 // the Axis menu, else the Allied one
    const char* unit;          // the menu answer
    const char* phase;         // the phase answer
    bool set_up_before;        // a first run sets the squadron up, so its marker is there
    const char* in_the_way;    // the folder made where a file must go, in the game directory
    const char* failing_line;  // the line named in the report
    const char* marker;
};

// clang-format off
constexpr FailedLineCase failed_line_cases[] = {
    {"squadron copy before the marker", false, "1", "2", false, "19SQN.PIC",            R"(copy sqn\19Sqn\*.pic ..)", "19.txt"},
    {"phase copy after the marker",     false, "1", "2", false, "PHASE.DAT",            R"(copy phase\29may\*.* ..)", "19.txt"},
    {"No.37's night flow",              false, "8", "1", false, "PHASE.DAT",            R"(copy phase\26may\*.* ..)", "37.txt"},
    {"No.110's day-or-night flow",      false, "7", "1", false, "SIDE.DAT",             R"(copy side\allied\*.* ..)", "110.txt"},
    {"slot restore when set up",        false, "1", "2", true,  "TREVALO/19SQNM1.1QM",  R"(copy sqn\19Sqn\*.?qm)",    "19.txt"},
    {"an Axis unit",                    true,  "1", "3", false, "JG52.MNU",             R"(copy sqn\JG52\*.mnu ..)",  "JG52.txt"},
};
// clang-format on

TEST_F(MenusOnTheDemoCampaign, AFailedLineRemovesTheMarkerAndStopsBeforeTheGame) {
    const std::string original_game = game_file("KOV.EXE");
    for (const FailedLineCase& test : failed_line_cases) {
        SCOPED_TRACE(test.name);
        const auto run_unit = [&](Run& run) {
            run.typist.answer(test.unit).key().answer(test.phase);
            if (test.set_up_before || std::string_view(test.unit) == "7") {
                run.typist.answer("1");  // No.110 asks day or night when already set up
            }
            return test.axis ? run.axis() : run.allied();
        };
        if (test.set_up_before) {
            Run first(data());
            ASSERT_TRUE(run_unit(first).ok());
            ASSERT_TRUE(fs::exists(data() / test.marker));
            // Removed first: MinGW's copy_file takes any two files for the same one.
            fs::remove(tree / "KOV.EXE");
            fs::copy_file(tree / "SQUADATA/BIN/OPENDAY/KOV.EXE", tree / "KOV.EXE");
        }
        const std::string game_before = game_file("KOV.EXE");
        fs::remove_all(tree / test.in_the_way);
        fs::create_directory(tree / test.in_the_way);
        {
            Run failing(data());
            const Status status = run_unit(failing);
            ASSERT_FALSE(status.ok());
            EXPECT_EQ(status.stop().kind, StopKind::LineFailed);
            EXPECT_NE(status.stop().detail.find(test.failing_line), std::string::npos)
                << status.stop().detail;
            EXPECT_FALSE(fs::exists(data() / test.marker));
            EXPECT_EQ(game_file("KOV.EXE"), game_before);
        }
        // Out of the way again, the next run sets the squadron up afresh and flies.
        fs::remove(tree / test.in_the_way);
        Run next(data());
        next.typist.answer(test.unit).key().answer(test.phase);
        ASSERT_TRUE((test.axis ? next.axis() : next.allied()).ok());
        EXPECT_EQ(next.timeline.screens_ending("Setting up mission files...").size(), 1U);
        EXPECT_TRUE(fs::exists(data() / test.marker));
        EXPECT_NE(game_file("KOV.EXE"), original_game);
        fs::remove(tree / "KOV.EXE");
        fs::copy_file(fs::path(TREVALO_SOURCE_DIR) / "demo/game/KOV.EXE", tree / "KOV.EXE");
    }
}

// The end of a run that went wrong while the commands ran on black: its report is readable (light
// grey on black), the process status says what happened, and standard error gets the report too.
struct ReportCase {
    const char* name;
    const char* main_answer;
    const char* in_the_way;  // a folder made where a file is expected
    const char* report;      // the start of the report's first row
    ExitStatus exit_status;
    const char* message;  // a part of the line for standard error
};

// clang-format off
constexpr ReportCase report_cases[] = {
    {"a marker that is a folder", "4", "TREVALO/JG52.txt", "Path/File access error in module TREVALO8 at address ",
     ExitStatus::Fatal,   "JG52.txt is a folder"},
    {"a line that failed",        "3", "PHASE.DAT",        R"(The command line "copy phase\29may\*.* .." failed: PHASE.DAT: Access denied)",
     ExitStatus::Refused, R"(the command line "copy phase\29may\*.* .." failed)"},
};
// clang-format on

TEST_F(MenusOnTheDemoCampaign, ReportsAfterTheCommandsAreReadableAndEndWithTheirStatus) {
    for (const ReportCase& test : report_cases) {
        SCOPED_TRACE(test.name);
        fs::create_directory(tree / test.in_the_way);
        Run run(data());
        run.typist.key().key().answer(test.main_answer).answer("1").key().answer("2").key();
        const ProgramEnd end = run_program(run.console, run.logged);
        EXPECT_EQ(end.exit_status, test.exit_status);
        EXPECT_NE(end.message.find(test.message), std::string::npos) << end.message;

        const TextScreen& screen = run.console.text_screen();
        int report_row = 0;
        for (int row = 1; row <= window_last_row; ++row) {
            if (screen.row_text(row).starts_with(test.report)) {
                report_row = row;
            }
        }
        ASSERT_NE(report_row, 0) << ::testing::PrintToString(testing::window_text(screen));
        EXPECT_EQ(screen.at(report_row, 1), (Cell{screen.at(report_row, 1).glyph, 7, 0}));
        int ending_row = report_row + 1;
        while (ending_row < window_last_row &&
               !screen.row_text(ending_row).starts_with("Hit any key to return to system")) {
            ++ending_row;
        }
        EXPECT_TRUE(screen.row_text(ending_row).starts_with("Hit any key to return to system"));
        EXPECT_EQ(screen.at(ending_row, 1), (Cell{'H', 7, 0}));
        EXPECT_EQ(run.timeline.events.back().rfind("launch", 0), std::string::npos);
        fs::remove(tree / test.in_the_way);
    }
}

}  // namespace
}  // namespace trevalo::menus_testing
