// End to end: the real trevalo in a pseudo-terminal, read through a terminal emulator as a user
// sees it: the intro, the main menu's glyphs and colours, answers, breaks, signals, hang-ups,
// resizing, and the terminal given back as it was found.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/pty_session.hpp"
#include "e2e/user_steps.hpp"

namespace trevalo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path program = TREVALO_PROGRAM;
const fs::path demo_picture = TREVALO_DEMO_DIR "/game/TREVALO/INTRO.BMP";

std::string repeated(std::string_view text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) {
        result += text;
    }
    return result;
}

// A throwaway game directory with the data directory TREVALO in it, where the program runs. The
// open daytime variant of the game is a stand-in that leaves a mark and ends at once.
class TrevaloInTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        m_game = fresh_folder("trevalo-e2e");
        ASSERT_FALSE(m_game.empty());
        m_data = m_game / "TREVALO";
        const fs::path variant = m_game / "SQUADATA" / "BIN" / "OPENDAY";
        fs::create_directories(m_data);
        fs::create_directories(variant);
        // The stand-in notes the terminal settings it was given: the program's own raw mode must
        // not reach it.
        std::ofstream(variant / "KOV.EXE") << "#!/bin/sh\nstty -a > game-ran.txt 2>&1\n";
        fs::permissions(variant / "KOV.EXE", fs::perms::owner_all, fs::perm_options::add);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_game, ignored);
    }

    SessionOptions options(int rows = 25, int columns = 80) const {
        SessionOptions result;
        result.working_directory = m_data;
        result.rows = rows;
        result.columns = columns;
        return result;
    }

    // The terminal is as the program found it: settings, main screen, cursor, autowrap.
    static void expect_terminal_given_back(const PtySession& session) {
        expect_settings_given_back(session);
        EXPECT_FALSE(session.terminal().alternate_screen());
        EXPECT_TRUE(session.terminal().cursor_visible());
        const std::string& output = session.output();
        const std::size_t autowrap_off = output.rfind("\x1b[?7l");
        ASSERT_NE(autowrap_off, std::string::npos) << "the program never took the terminal over";
        const std::size_t autowrap_on = output.rfind("\x1b[?7h");
        EXPECT_TRUE(autowrap_on != std::string::npos && autowrap_on > autowrap_off)
            << "autowrap left off";
    }

    fs::path m_game;
    fs::path m_data;
};

struct ColourCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> environment;
    SeenColour black, blue, light_grey, bright_white;
};

// How GoogleTest names the case in its messages.
std::ostream& operator<<(std::ostream& out, const ColourCase& test) {
    return out << test.name;
}

class MainMenuColours : public TrevaloInTerminal,
                        public ::testing::WithParamInterface<ColourCase> {};

TEST_P(MainMenuColours, MainMenuAsAUserSeesIt) {
    const ColourCase& colours = GetParam();
    SessionOptions settings = options(30, 100);
    settings.environment = colours.environment;
    PtySession session(program, settings);
    reach_main_menu(session);
    const VirtualTerminal& screen = session.terminal();

    // The box: glyphs of code page 437 shown as their Unicode box-drawing characters.
    EXPECT_EQ(screen.row_text(1).substr(0, 3 * 72 + 3), "   ╔" + repeated("═", 70) + "╗");
    EXPECT_EQ(screen.row_text(20).substr(0, 3 * 72 + 3), "   ╚" + repeated("═", 70) + "╝");
    for (int row = 2; row <= 19; ++row) {
        EXPECT_EQ(screen.cell(row, 4).text, "║") << "row " << row;
        EXPECT_EQ(screen.cell(row, 75).text, "║") << "row " << row;
    }
    EXPECT_NE(screen.row_text(4).find("1. Play Open KOV Daytime Mode"), std::string::npos);
    EXPECT_NE(screen.row_text(16).find("4. Play Squadron Missions Axis side"), std::string::npos);

    // Frame: black on light grey, its leading blanks included.
    EXPECT_EQ(screen.cell(1, 4).foreground, colours.black);
    EXPECT_EQ(screen.cell(1, 4).background, colours.light_grey);
    EXPECT_EQ(screen.cell(1, 1).background, colours.light_grey);
    EXPECT_EQ(screen.cell(6, 10).foreground, colours.black);  // a framed line's text
    // " Main Menu ": bright white on blue, after "   ║" and 28 blanks.
    EXPECT_EQ(screen.row_text(2).substr(3 * 1 + 3 + 28, 11), " Main Menu ");
    for (int column = 33; column <= 43; ++column) {
        EXPECT_EQ(screen.cell(2, column).background, colours.blue) << "column " << column;
    }
    EXPECT_EQ(screen.cell(2, 34).foreground, colours.bright_white);
    EXPECT_EQ(screen.cell(2, 32).background, colours.light_grey);
    // Menu items: bright white on light grey.
    EXPECT_EQ(screen.cell(4, 21).text, "1");
    EXPECT_EQ(screen.cell(4, 21).foreground, colours.bright_white);
    EXPECT_EQ(screen.cell(4, 21).background, colours.light_grey);
    // The prompt: light grey on blue, and the cursor right after it.
    EXPECT_EQ(screen.cell(21, 2).text, "C");
    EXPECT_EQ(screen.cell(21, 2).foreground, colours.light_grey);
    EXPECT_EQ(screen.cell(21, 2).background, colours.blue);
    EXPECT_TRUE(screen.cursor_visible());
    EXPECT_EQ(screen.cursor_row(), 21);
    EXPECT_EQ(screen.cursor_column(), static_cast<int>(mode_prompt.size()) + 1);
    // The blue the quotations page cleared with shows right of the box and below it; row 25 is
    // black; beyond the 80 x 25 cells the terminal keeps its own colours.
    for (int row = 1; row <= 20; ++row) {
        EXPECT_EQ(screen.cell(row, 76).background, colours.blue) << "row " << row;
        EXPECT_EQ(screen.cell(row, 80).background, colours.blue) << "row " << row;
    }
    EXPECT_EQ(screen.cell(22, 1).background, colours.blue);
    EXPECT_EQ(screen.cell(24, 80).background, colours.blue);
    EXPECT_EQ(screen.cell(25, 1).background, colours.black);
    EXPECT_EQ(screen.cell(25, 80).background, colours.black);
    EXPECT_EQ(screen.cell(1, 81).background, SeenColour::terminal_default());
    EXPECT_EQ(screen.cell(26, 1).background, SeenColour::terminal_default());
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, MainMenuColours,
    ::testing::Values(
        // The 16 standard colours in ANSI order: VGA blue 1 is ANSI 4, VGA light grey 7 is 7.
        ColourCase{"StandardColours",
                   {},
                   SeenColour::indexed(0),
                   SeenColour::indexed(4),
                   SeenColour::indexed(7),
                   SeenColour::indexed(15)},
        // 256 colours: the fixed palette's entries nearest to the VGA colours, on any theme.
        ColourCase{"Palette256",
                   {{"TERM", "xterm-256color"}},
                   SeenColour::indexed(16),
                   SeenColour::indexed(19),
                   SeenColour::indexed(248),
                   SeenColour::indexed(231)},
        ColourCase{"TrueColour",
                   {{"COLORTERM", "truecolor"}},
                   SeenColour::rgb(0x000000),
                   SeenColour::rgb(0x0000AA),
                   SeenColour::rgb(0xAAAAAA),
                   SeenColour::rgb(0xFFFFFF)}),
    [](const ::testing::TestParamInfo<ColourCase>& test) { return std::string(test.param.name); });

TEST_F(TrevaloInTerminal, WrongAnswerAsksAgainAndTypingDoesNotRepaint) {
    PtySession session(program, options());
    reach_main_menu(session);

    const std::size_t before_echo = session.output().size();
    session.send("5");
    ASSERT_TRUE(session.wait_until(
        [](const VirtualTerminal& terminal) { return terminal.cell(21, 30).text == "5"; }));
    // Only the typed character changed, so only it is sent (with perhaps a colour change).
    EXPECT_LT(session.output().size() - before_echo, 40u)
        << ::testing::PrintToString(session.output().substr(before_echo));

    session.send("\r");
    ASSERT_TRUE(session.wait_until([](const VirtualTerminal& terminal) {
        return terminal.row_text(22).starts_with("Choose 1-4") &&
               terminal.row_text(23).starts_with(mode_prompt);
    })) << session.terminal().screen_text();
    EXPECT_EQ(session.terminal().cell(22, 1).background, SeenColour::indexed(0));
    EXPECT_EQ(session.terminal().cell(22, 1).foreground, SeenColour::indexed(7));
    EXPECT_EQ(session.terminal().cursor_row(), 23);
}

// Escape followed at once by a key (a fast typist, a paste, tmux's send-keys) clears the line and
// types the key: nothing typed is lost to an Alt combination.
TEST_F(TrevaloInTerminal, EscapeAndAKeyInOneReadClearTheLineAndTypeTheKey) {
    PtySession session(program, options());
    reach_main_menu(session);
    session.send("2");
    ASSERT_TRUE(session.wait_for_text(std::string(mode_prompt) + "2"));
    session.send(
        "\x1b"
        "3");
    ASSERT_TRUE(session.wait_until([](const VirtualTerminal& terminal) {
        return terminal.row_text(21).starts_with(std::string(mode_prompt) + "3 ");
    })) << session.terminal().screen_text();
    EXPECT_EQ(session.terminal().cursor_column(), static_cast<int>(mode_prompt.size()) + 2);
}

// Synchronized output is ended only where it was begun (a terminal may warn of an end without a
// beginning).
void expect_synchronized_output_paired(std::string_view output) {
    int open = 0;
    for (std::size_t at = output.find("\x1b[?2026"); at != std::string_view::npos;
         at = output.find("\x1b[?2026", at + 1)) {
        const char mode = at + 7 < output.size() ? output[at + 7] : ' ';
        if (mode == 'h') {
            ++open;
        } else if (mode == 'l') {
            EXPECT_EQ(open, 1) << "an end of synchronized output at byte " << at;
            open = 0;
        }
    }
    EXPECT_EQ(open, 0) << "synchronized output left begun";
}

// A terminal that cannot place the cursor is refused before anything is drawn: one line, status 5.
TEST_F(TrevaloInTerminal, ATerminalThatCannotPlaceTheCursorIsRefused) {
    for (const char* term : {"dumb", ""}) {
        SCOPED_TRACE(std::string("TERM=") + term);
        SessionOptions settings = options();
        settings.environment = {{"TERM", term}};
        PtySession session(program, settings);
        const auto status = session.wait_for_exit();
        ASSERT_TRUE(status.has_value()) << session.terminal().screen_text();
        EXPECT_TRUE(status->ended_with(ExitStatus::UnsuitableTerminal)) << describe(*status);
        EXPECT_EQ(session.output().find("\x1b["), std::string::npos)
            << "the terminal was written to";
        EXPECT_NE(session.terminal().row_text(1).find("place the cursor"), std::string::npos)
            << session.terminal().screen_text();
        EXPECT_EQ(session.terminal().row_text(2).find_first_not_of(' '), std::string::npos);
    }
}

TEST_F(TrevaloInTerminal, AnsweringOneStartsTheGameAndEndsWithStatusZero) {
    PtySession session(program, options());
    reach_main_menu(session);
    session.send("1\r");
    const auto status = session.wait_for_exit();
    ASSERT_TRUE(status.has_value()) << session.terminal().screen_text();
    EXPECT_TRUE(status->ended_with(ExitStatus::Success)) << describe(*status);
    std::ifstream game_log(m_game / "game-ran.txt");
    ASSERT_TRUE(game_log.good()) << "the game was not started";
    const std::string settings((std::istreambuf_iterator<char>(game_log)),
                               std::istreambuf_iterator<char>());
    // stty -a lists each flag as a word, with '-' before it when the flag is off.
    const auto flag_on = [&](const std::string& flag) {
        return (settings + " ").find(flag + " ") != std::string::npos &&
               settings.find("-" + flag + " ") == std::string::npos;
    };
    for (const char* flag : {"icanon", "echo", "isig", "icrnl", "opost"}) {
        EXPECT_TRUE(flag_on(flag)) << flag << " off for the game:\n" << settings;
    }
    expect_terminal_given_back(session);
}

TEST_F(TrevaloInTerminal, BreakAtThePromptEndsAfterAKeyWithStatusZero) {
    PtySession session(program, options());
    reach_main_menu(session);
    session.send("\x03");
    ASSERT_TRUE(session.wait_until([](const VirtualTerminal& terminal) {
        return terminal.row_text(21).find("*Break*") != std::string::npos &&
               terminal.row_text(22).starts_with("Hit any key to return to system");
    })) << session.terminal().screen_text();
    // The report ignores keys during its short pause, so the key is pressed until it ends it.
    std::optional<ProcessEnd> status;
    for (int attempt = 0; attempt < 80 && !status; ++attempt) {
        session.send(arrow_up);
        status = session.wait_for_exit(std::chrono::milliseconds(250));
    }
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->ended_with(ExitStatus::Success)) << describe(*status);
    expect_terminal_given_back(session);
    expect_synchronized_output_paired(session.output());
}

struct SignalCase {
    const char* name;
    int number;
    int expected_exit_code;  // 0: a crash, ended by the signal (or a sanitizer's report)
};

// How GoogleTest names the case in its messages.
std::ostream& operator<<(std::ostream& out, const SignalCase& test) {
    return out << test.name;
}

class EndedBySignal : public TrevaloInTerminal, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(EndedBySignal, TerminalIsGivenBack) {
    PtySession session(program, options());
    reach_main_menu(session);
    session.send_signal(GetParam().number);
    const auto status = session.wait_for_exit();
    ASSERT_TRUE(status.has_value());
    if (GetParam().expected_exit_code != 0) {
        EXPECT_TRUE(status->exited && status->code == GetParam().expected_exit_code)
            << describe(*status);
    } else {
        EXPECT_FALSE(status->ended_with(ExitStatus::Success)) << describe(*status);
    }
    expect_terminal_given_back(session);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndedBySignal,
    ::testing::Values(SignalCase{"Terminate", SIGTERM, exit_code_after_signal(SIGTERM)},
                      SignalCase{"Interrupt", SIGINT, exit_code_after_signal(SIGINT)},
                      SignalCase{"HangUp", SIGHUP, exit_code_after_signal(SIGHUP)},
                      SignalCase{"User1", SIGUSR1, exit_code_after_signal(SIGUSR1)},
                      SignalCase{"User2", SIGUSR2, exit_code_after_signal(SIGUSR2)},
                      SignalCase{"Alarm", SIGALRM, exit_code_after_signal(SIGALRM)},
                      SignalCase{"BrokenPipe", SIGPIPE, exit_code_after_signal(SIGPIPE)},
                      SignalCase{"VirtualAlarm", SIGVTALRM, exit_code_after_signal(SIGVTALRM)},
                      SignalCase{"Profiling", SIGPROF, exit_code_after_signal(SIGPROF)},
                      SignalCase{"Pollable", SIGIO, exit_code_after_signal(SIGIO)},
                      SignalCase{"PowerFailure", SIGPWR, exit_code_after_signal(SIGPWR)},
                      SignalCase{"CpuLimit", SIGXCPU, exit_code_after_signal(SIGXCPU)},
                      SignalCase{"BadSystemCall", SIGSYS, exit_code_after_signal(SIGSYS)},
                      SignalCase{"FirstRealTime", SIGRTMIN, exit_code_after_signal(SIGRTMIN)},
                      SignalCase{"LastRealTime", SIGRTMAX, exit_code_after_signal(SIGRTMAX)},
                      SignalCase{"SegmentationFault", SIGSEGV, 0}, SignalCase{"Abort", SIGABRT, 0}),
    [](const ::testing::TestParamInfo<SignalCase>& test) { return std::string(test.param.name); });

// A file-size limit must show as a failed write ("Insufficient disk space"), not end the program.
TEST_F(TrevaloInTerminal, TheFileSizeSignalIsIgnored) {
    PtySession session(program, options());
    reach_main_menu(session);
    session.send_signal(SIGXFSZ);
    EXPECT_FALSE(session.wait_for_exit(std::chrono::milliseconds(300)).has_value());
    session.send_signal(SIGTERM);
    const auto status = session.wait_for_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited && status->code == exit_code_after_signal(SIGTERM))
        << describe(*status);
    expect_terminal_given_back(session);
}

TEST_F(TrevaloInTerminal, StoppedFromOutsideGivesTheTerminalBackAndTakesItAgain) {
    PtySession session(program, options());
    reach_main_menu(session);
    session.send_signal(SIGTSTP);
    ASSERT_TRUE(session.wait_for_stop());
    EXPECT_FALSE(session.terminal().alternate_screen());
    EXPECT_TRUE(session.terminal().cursor_visible());
    const auto stopped = session.settings_now();
    ASSERT_TRUE(stopped.has_value());
    EXPECT_EQ(stopped->c_lflag, session.settings_at_start().c_lflag);

    session.send_signal(SIGCONT);
    ASSERT_TRUE(session.wait_until([](const VirtualTerminal& terminal) {
        return terminal.alternate_screen() && shows_main_menu_prompt(terminal) &&
               terminal.cell(1, 4).text == "╔";
    })) << session.terminal().screen_text();
    session.send("9\r");
    EXPECT_TRUE(session.wait_for_text("Choose 1-4"));
}

// What the screen shows, cell by cell: each cell's text and background, and the foreground of the
// cells that show a character (a blank's foreground cannot be seen).
std::vector<std::string> seen_screen(const VirtualTerminal& terminal) {
    std::vector<std::string> rows;
    for (int row = 1; row <= terminal.rows(); ++row) {
        std::string seen;
        for (int column = 1; column <= terminal.columns(); ++column) {
            const SeenCell cell = terminal.cell(row, column);
            seen += cell.text + "/" + describe(cell.background);
            if (cell.text != " ") {
                seen += "/" + describe(cell.foreground);
            }
            seen += ' ';
        }
        rows.push_back(std::move(seen));
    }
    return rows;
}

// The terminal's suspend key, as a terminal sends it.
constexpr std::string_view ctrl_z = "\x1a";

// The terminal as the user's shell finds it while the program is stopped.
void expect_given_back_while_stopped(const PtySession& session) {
    EXPECT_FALSE(session.terminal().alternate_screen());
    EXPECT_TRUE(session.terminal().cursor_visible());
    expect_settings_given_back(session);
}

// Ctrl+Z at a prompt with a line half typed: the shell gets the terminal; on fg the page is back as
// it was, the typed line and the cursor included, and Ctrl+Z typed nothing into the line.
TEST_F(TrevaloInTerminal, CtrlZAtAPromptStopsAndFgRedrawsThePageExactly) {
    PtySession session(program, options());
    reach_main_menu(session);
    session.send("12");
    ASSERT_TRUE(session.wait_for_text(std::string(mode_prompt) + "12"));
    const std::vector<std::string> page = seen_screen(session.terminal());
    const int cursor_column = session.terminal().cursor_column();
    EXPECT_EQ(cursor_column, static_cast<int>(mode_prompt.size()) + 3);

    session.send(ctrl_z);
    ASSERT_TRUE(session.wait_for_stop()) << session.terminal().screen_text();
    expect_given_back_while_stopped(session);

    session.send_signal(SIGCONT);
    ASSERT_TRUE(session.wait_until([&](const VirtualTerminal& terminal) {
        return terminal.alternate_screen() && seen_screen(terminal) == page;
    })) << session.terminal().screen_text();
    EXPECT_TRUE(session.terminal().cursor_visible());
    EXPECT_EQ(session.terminal().cursor_row(), 21);
    EXPECT_EQ(session.terminal().cursor_column(), cursor_column);

    // The line holds what was typed and no more: 12 is refused as a mode.
    session.send("\r");
    ASSERT_TRUE(session.wait_for_text("Choose 1-4")) << session.terminal().screen_text();
    EXPECT_EQ(session.terminal().row_text(21).substr(0, mode_prompt.size() + 3),
              std::string(mode_prompt) + "12 ");
}

// Ctrl+Z during the launcher's 2-second pause: the pause neither ends at the key nor counts the
// time stopped, so after fg its banner stays for the running time it had left.
TEST_F(TrevaloInTerminal, CtrlZDuringAPauseKeepsItsRemainingRunningTime) {
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds pause{
        1922};  // 35 of its 36 ticks: the first may be cut short
    PtySession session(program, options());
    reach_main_menu(session);
    const auto answered = Clock::now();
    session.send("1\r");
    ASSERT_TRUE(session.wait_for_text("About to launch KOV")) << session.terminal().screen_text();
    session.send(ctrl_z);
    ASSERT_TRUE(session.wait_for_stop()) << session.terminal().screen_text();
    // At most this much of the pause ran before the stop.
    const auto ran = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - answered);
    expect_given_back_while_stopped(session);
    EXPECT_FALSE(fs::exists(m_game / "game-ran.txt"));

    std::this_thread::sleep_for(pause + std::chrono::milliseconds(500));
    session.send_signal(SIGCONT);
    const auto continued = Clock::now();
    ASSERT_TRUE(session.wait_until([](const VirtualTerminal& terminal) {
        return terminal.alternate_screen() && shows(terminal, "About to launch KOV");
    })) << session.terminal().screen_text();
    // The banner stays for what was left of the pause; then the game starts and the run ends.
    const auto left = pause - ran - (Clock::now() - continued);
    if (left > std::chrono::milliseconds(100)) {
        EXPECT_FALSE(
            session
                .wait_for_exit(std::chrono::duration_cast<std::chrono::milliseconds>(left) -
                               std::chrono::milliseconds(50))
                .has_value())
            << "the pause ended early";
        EXPECT_TRUE(shows(session.terminal(), "About to launch KOV"));
    }
    const auto status = session.wait_for_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->ended_with(ExitStatus::Success)) << describe(*status);
    EXPECT_TRUE(fs::exists(m_game / "game-ran.txt"));
    expect_terminal_given_back(session);
}

TEST_F(TrevaloInTerminal, ClosingTheTerminalEndsTheProgram) {
    for (const bool ignore_hangup : {false, true}) {
        SCOPED_TRACE(ignore_hangup ? "SIGHUP ignored (nohup)" : "SIGHUP as usual");
        SessionOptions settings = options();
        settings.ignore_hangup = ignore_hangup;
        PtySession session(program, settings);
        reach_main_menu(session);
        session.hang_up();
        const auto status = session.wait_for_exit();
        ASSERT_TRUE(status.has_value()) << "the program went on after its terminal closed";
        EXPECT_FALSE(status->ended_with(ExitStatus::Success)) << describe(*status);
        if (ignore_hangup) {
            // No signal: the program finds its input gone, and ends with its one-line message.
            EXPECT_TRUE(status->ended_with(ExitStatus::Failure)) << describe(*status);
        }
    }
}

TEST_F(TrevaloInTerminal, ResizingRedrawsAtOnceAndATooSmallTerminalShowsANotice) {
    PtySession session(program, options());
    reach_main_menu(session);

    session.resize(20, 60);
    ASSERT_TRUE(session.wait_for_text("Please enlarge the terminal"))
        << session.terminal().screen_text();
    EXPECT_FALSE(session.terminal().cursor_visible());

    session.resize(30, 100);
    ASSERT_TRUE(session.wait_until(shows_main_menu_prompt)) << session.terminal().screen_text();
    const VirtualTerminal& screen = session.terminal();
    EXPECT_EQ(screen.screen_text().find("Please enlarge"), std::string::npos);
    EXPECT_EQ(screen.cell(1, 4).text, "╔");
    EXPECT_EQ(screen.cell(1, 76).background, SeenColour::indexed(4));
    EXPECT_EQ(screen.cell(1, 81).background, SeenColour::terminal_default());
    EXPECT_TRUE(screen.cursor_visible());
    EXPECT_EQ(screen.cursor_row(), 21);

    // Keys still work after the resizes.
    session.send("7\r");
    EXPECT_TRUE(session.wait_for_text("Choose 1-4"));
}

// The intro picture in half blocks of 256 colours, 4:3 in the middle of the 80 x 25 cells.
bool shows_intro_in_half_blocks(const VirtualTerminal& terminal) {
    int coloured = 0;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 7; column <= 73; ++column) {
            const SeenColour background = terminal.cell(row, column).background;
            coloured += background.index >= 16 ? 1 : 0;
        }
    }
    return coloured > 25 * 67 * 9 / 10;
}

// The quotations page: bright white and light red on blue.
bool shows_quotations(const VirtualTerminal& terminal) {
    return terminal.cell(1, 1).background == SeenColour::indexed(4);
}

TEST_F(TrevaloInTerminal, IntroPictureShowsInHalfBlocksThenTheQuotationsPage) {
    fs::copy_file(demo_picture, m_data / "INTRO.BMP");
    PtySession session(program, options());
    ASSERT_TRUE(session.started());
    // libvterm answers the device attributes query without sixel and ignores the kitty query, so
    // the picture comes in half blocks of 256 colours, 4:3 in the middle of the 80 x 25 cells.
    ASSERT_TRUE(session.wait_until(shows_intro_in_half_blocks)) << session.terminal().screen_text();
    EXPECT_FALSE(session.terminal().cursor_visible());
    EXPECT_EQ(session.terminal().cell(13, 1).background, SeenColour::terminal_default());
    EXPECT_EQ(session.terminal().cell(13, 80).background, SeenColour::terminal_default());
    EXPECT_NE(session.output().find("\xe2\x96\x80"), std::string::npos) << "no half blocks sent";

    // A key ends the picture's wait: the quotations page, bright white and light red on blue.
    ASSERT_TRUE(session.press_until(arrow_up, shows_quotations));
    reach_main_menu(session);
    EXPECT_EQ(session.terminal().cell(1, 4).text, "╔");
}

// What xterm as a VT340 answers to the start's queries: its palette's entry 248, its cells of
// 8 x 16 pixels, and device attributes that name sixels.
constexpr std::string_view vt340_answers =
    "\x1b]4;248;rgb:a8a8/a8a8/a8a8\x1b\\\x1b[6;16;8t\x1b[?63;1;2;4;6;9;15;22c";

// What kitty answers: the graphics query accepted, and device attributes without sixels.
constexpr std::string_view kitty_answers = "\x1b_Gi=1;OK\x1b\\\x1b[6;20;10t\x1b[?62;c";

// A terminal that answers only once the picture shows (a slow line): the picture is drawn again
// with the protocol the answer names, and the answer ends no wait. (libvterm reads past a kitty
// image, not a sixel one.)
TEST_F(TrevaloInTerminal, ALateAnswerRedrawsThePictureOnShowAndTypesNothing) {
    fs::copy_file(demo_picture, m_data / "INTRO.BMP");
    SessionOptions silent = options();
    silent.answering = false;
    PtySession session(program, silent);
    ASSERT_TRUE(session.wait_until(shows_intro_in_half_blocks)) << session.terminal().screen_text();
    const std::size_t shown = session.output().size();
    EXPECT_EQ(session.output().find("\x1b_Ga=T"), std::string::npos);

    session.send(kitty_answers);
    ASSERT_TRUE(session.wait_until([&](const VirtualTerminal&) {
        return session.output().find("\x1b_Ga=T", shown) != std::string::npos;
    })) << "the picture was not drawn with the kitty protocol";
    EXPECT_FALSE(session.wait_until(shows_quotations, std::chrono::milliseconds(300)))
        << "the answer ended the picture's wait";
    ASSERT_TRUE(session.press_until(arrow_up, shows_quotations));
}

// An answer that comes while a text page shows changes nothing on it, and types nothing.
TEST_F(TrevaloInTerminal, ALateAnswerLeavesATextPageAsItIs) {
    SessionOptions silent = options();
    silent.answering = false;
    PtySession session(program, silent);
    reach_main_menu(session);
    const std::vector<std::string> page = seen_screen(session.terminal());
    const std::size_t shown = session.output().size();

    session.send(vt340_answers);
    EXPECT_FALSE(
        session.wait_until([&](const VirtualTerminal&) { return session.output().size() > shown; },
                           std::chrono::milliseconds(300)))
        << "written after the answer: " << ::testing::PrintToString(session.output().substr(shown));
    EXPECT_EQ(seen_screen(session.terminal()), page);

    session.send("5\r");
    ASSERT_TRUE(session.wait_for_text("Choose 1-4")) << session.terminal().screen_text();
    EXPECT_EQ(session.terminal().row_text(21).substr(0, mode_prompt.size() + 2),
              std::string(mode_prompt) + "5 ");
    // The page's colours stay those of a terminal of 16 colours.
    EXPECT_EQ(session.terminal().cell(22, 1).foreground, SeenColour::indexed(7));
}

TEST(TrevaloWithoutTerminal, SaysSoInOneLineAndEndsWithStatusTwo) {
    int error_pipe[2];
    ASSERT_EQ(pipe(error_pipe), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        const int nothing = ::open("/dev/null", O_RDWR);
        dup2(nothing, STDIN_FILENO);
        dup2(nothing, STDOUT_FILENO);
        dup2(error_pipe[1], STDERR_FILENO);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(error_pipe[1]);
    std::string message;
    char buffer[256];
    for (ssize_t size = read(error_pipe[0], buffer, sizeof buffer); size > 0;
         size = read(error_pipe[0], buffer, sizeof buffer)) {
        message.append(buffer, static_cast<std::size_t>(size));
    }
    close(error_pipe[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == exit_code(ExitStatus::Usage));
    EXPECT_NE(message.find("not a terminal"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "more than one line: " << message;
}

}  // namespace
}  // namespace trevalo::testing
