// The game launcher on the headless front end with a recording shell: screens, wait, lines,
// refusal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/launcher.hpp"
#include "console/headless_frontend.hpp"
#include "support/recording_shell.hpp"

namespace trevalo {
namespace {

using Rows = std::vector<std::string>;

// The headless clock value once the launcher's full two-second wait has run with no key pressed.
constexpr Ticks two_seconds_ticks = 36;

class LauncherTest : public ::testing::Test {
protected:
    // Hooks the recording shell to this console so that it can capture the screen at each run
    // call. The steps that follow leave a frame-coloured row and plain colours behind, and
    // OpenNightTime's clearing is checked against those colours.
    LauncherTest() {
        shell.watched_console = &console;
        // What the main menu leaves: its page, and 7 on 0 after the answer.
        console.set_colours(frame_colours);
        console.print_line("   main menu leftovers");
        console.set_colours(plain_colours);
    }
    Status launch(LaunchVariant variant) { return launch_game(console, shell, variant); }
    std::string row(int number) const { return console.text_screen().row_text(number); }
    // Rows first to last, both inclusive, each as the 80-column text row_text returns.
    Rows rows(int first, int last) const {
        Rows result;
        for (int number = first; number <= last; ++number) {
            result.push_back(row(number));
        }
        return result;
    }
    // Row and column count from 1, as the tests pass rows 1 to 25 and columns 1 to 80.
    const Cell& cell(int row_number, int column) const {
        return console.text_screen().at(row_number, column);
    }

    HeadlessFrontend keyboard;
    Console console{keyboard};
    testing::RecordingShell shell;
};

// The banner's rows 1 to 7. Each is 80 columns: three spaces, the 72-column box, then five spaces.
const Rows open_daytime_banner = {
    "   ╔══════════════════════════════════════════════════════════════════════╗     ",
    "   ║                                                                      ║     ",
    "   ║           About to launch KOV in Open Daytime Mode                   ║     ",
    "   ║                                                                      ║     ",
    "   ║         Good luck with the mission and watch your six!               ║     ",
    "   ║                                                                      ║     ",
    "   ╚══════════════════════════════════════════════════════════════════════╝     ",
};

TEST_F(LauncherTest, OpenDaytimeShowsItsBannerOnALightGreyWindow) {
    ASSERT_TRUE(launch(LaunchVariant::OpenDaytime).ok());
    EXPECT_EQ(rows(1, 7), open_daytime_banner);
    // Texts in 15 on 7, frame in 0 on 7, and the whole window light grey around the box.
    EXPECT_EQ(cell(3, 16), (Cell{'A', 15, 7}));
    EXPECT_EQ(cell(5, 14), (Cell{'G', 15, 7}));
    EXPECT_EQ(cell(3, 4).foreground, 0);
    EXPECT_EQ(cell(3, 4).background, 7);
    // (1,80) lies right of the box, (8,1) below it and (24,80) in the window's far corner. All
    // three must carry the grey window fill.
    for (const auto& [row_number, column] : {std::pair{1, 80}, {8, 1}, {24, 80}}) {
        EXPECT_EQ(cell(row_number, column), (Cell{' ', 0, 7})) << row_number << "," << column;
    }
    // The launch ends in hidden colours, which is why the disk test finds the interpreter's
    // messages black on black.
    EXPECT_EQ(console.colours(), hidden_colours);
}

TEST_F(LauncherTest, OpenNightTimeShowsItsBannerOnABlackWindow) {
    ASSERT_TRUE(launch(LaunchVariant::OpenNightTime).ok());
    EXPECT_EQ(row(3),
              "   ║           About to launch KOV in Open Nightime Mode                  ║     ");
    // Only the mode row differs from Open Daytime; the luck row is the same.
    EXPECT_EQ(row(5), open_daytime_banner[4]);
    EXPECT_EQ(cell(3, 16), (Cell{'A', 15, 7}));
    // The clearing used the 7 on 0 the main menu left.
    for (const auto& [row_number, column] : {std::pair{1, 80}, {8, 1}, {24, 80}}) {
        EXPECT_EQ(cell(row_number, column), (Cell{' ', 7, 0})) << row_number << "," << column;
    }
}

// One variant's expectations: the COPY line the shell must see, the banner's mode and luck rows,
// and whether those rows are still on screen at each run call.
struct VariantCase {
    LaunchVariant variant;
    std::string_view copy_line;
    std::string_view banner_row;
    std::string_view luck_row;
    bool banner_stays;
};

// clang-format off
const VariantCase variant_cases[] = {
    {LaunchVariant::OpenDaytime,       "COPY SQUADATA\\BIN\\OPENDAY\\KOV.EXE",
     "   ║           About to launch KOV in Open Daytime Mode                   ║     ",
     "   ║         Good luck with the mission and watch your six!               ║     ", true},
    {LaunchVariant::OpenNightTime,     "COPY SQUADATA\\BIN\\OPENNITE\\KOV.EXE",
     "   ║           About to launch KOV in Open Nightime Mode                  ║     ",
     "   ║         Good luck with the mission and watch your six!               ║     ", true},
    {LaunchVariant::SquadronDaytime,   "COPY SQUADATA\\BIN\\SQDDAY\\KOV.EXE",
     "   ║      About to launch KOV in Daytime Squadron Mission Mode            ║     ",
     "   ║         Good luck with the mission and watch your six!               ║     ", false},
    {LaunchVariant::SquadronNightTime, "COPY SQUADATA\\BIN\\SQDNITE\\KOV.EXE",
     "   ║    About to launch KOV in Night time Squadron Mission Mode           ║     ",
     "   ║        Good luck with the mission and watch your six!                ║     ", false},
};
// clang-format on

TEST(LauncherVariantsTest, EachVariantShowsItsBannerThenRunsItsThreeLinesInTheGameDirectory) {
    // A new front end, console and shell per variant, so the clock, calls and captured screens
    // start empty each time.
    for (const VariantCase& test : variant_cases) {
        HeadlessFrontend keyboard;
        Console console{keyboard};
        testing::RecordingShell shell;
        shell.watched_console = &console;
        ASSERT_TRUE(launch_game(console, shell, test.variant).ok());
        // "cd .." is the only call without "run", which is why three screens are captured at run
        // calls.
        EXPECT_EQ(shell.calls,
                  (std::vector<std::string>{"cd ..", "run DEL KOV.EXE",
                                            "run " + std::string(test.copy_line), "run KOV.EXE"}));
        EXPECT_EQ(keyboard.now(), two_seconds_ticks);  // the wait ran its full 2 seconds
        ASSERT_EQ(shell.screens_at_run.size(), 3U);
        for (const std::string& screen : shell.screens_at_run) {
            const bool banner_shows = screen.find(test.banner_row) != std::string::npos &&
                                      screen.find(test.luck_row) != std::string::npos;
            // The open launches leave the banner up; the squadron launches clear it first.
            EXPECT_EQ(banner_shows, test.banner_stays) << test.copy_line;
        }
        // Squadron launches clear the window to black; column 40 of every window row is checked.
        if (!test.banner_stays) {
            for (int row = 1; row <= window_last_row; ++row) {
                EXPECT_EQ(console.text_screen().at(row, 40), (Cell{' ', 0, 0})) << row;
            }
        }
    }
}

// Left to the caller, the launch puts the variant in place behind its banner and starts nothing.
TEST_F(LauncherTest, LeftToTheCallerTheGameIsNotStarted) {
    // With GameStart::LeaveToCaller the final "run KOV.EXE" is left out, but the banner and the
    // file swap still happen.
    ASSERT_TRUE(
        launch_game(console, shell, LaunchVariant::SquadronNightTime, GameStart::LeaveToCaller)
            .ok());
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"cd ..", "run DEL KOV.EXE",
                                                     "run COPY SQUADATA\\BIN\\SQDNITE\\KOV.EXE"}));
    // The wait still runs its full two seconds even though nothing is started.
    EXPECT_EQ(keyboard.now(), two_seconds_ticks);
}

TEST_F(LauncherTest, AKeyEndsTheWaitEarlyAndStaysInTheKeyboardBuffer) {
    // The '3' arrives at tick 10, well before the 36-tick wait would end.
    keyboard.press(character_key('3'), 10);
    ASSERT_TRUE(launch(LaunchVariant::OpenNightTime).ok());
    // The clock stopped at 10, so the wait returned as soon as the key came.
    EXPECT_EQ(keyboard.now(), 10);
    // The wait did not consume the key; it remains for the next reader.
    ASSERT_EQ(console.keyboard_buffer().size(), 1U);
    EXPECT_EQ(console.keyboard_buffer().front(), character_key('3'));
    // The three run lines still follow when the wait ends early.
    EXPECT_EQ(shell.lines.size(), 3U);
}

TEST_F(LauncherTest, AMissingVariantKeepsTheGameExecutableAndStopsNamingTheFile) {
    // Only the game's KOV.EXE and the OPENNITE copy exist, so the OPENDAY source that OpenDaytime
    // needs is missing.
    shell.every_file_exists = false;
    shell.existing_files = {"KOV.EXE", "SQUADATA\\BIN\\OPENNITE\\KOV.EXE"};
    const Status status = launch(LaunchVariant::OpenDaytime);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.stop().kind, StopKind::Refused);
    EXPECT_NE(status.stop().detail.find("SQUADATA\\BIN\\OPENDAY\\KOV.EXE"), std::string::npos)
        << status.stop().detail;
    // Nothing ran: KOV.EXE was not deleted.
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"cd .."}));
}

}  // namespace
}  // namespace trevalo
