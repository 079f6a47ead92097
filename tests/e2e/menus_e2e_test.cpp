// End to end: squadron missions played as a user would, in a pseudo-terminal on a fresh copy of
// the demo campaign: the menus, the set-up screens, the phase page, the stand-in game showing the
// variant and the active missions, and the terminal given back at the end.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/pty_session.hpp"
#include "e2e/user_steps.hpp"

namespace trevalo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path program = TREVALO_PROGRAM;

// Squadron missions on the demo campaign, with the steps every flight takes.
class SquadronMissionsInTerminal : public DemoGameTest {
protected:
    // The active missions of the data directory, in capitals, sorted.
    std::vector<std::string> active_missions() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_game / "TREVALO")) {
            std::string name = entry.path().filename().string();
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char letter) {
                return static_cast<char>(std::toupper(letter));
            });
            if (name.ends_with(".SQM")) {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Reads the history page and leaves it with a key that types nothing.
    static void read_history_page(PtySession& session, std::string_view squad) {
        ASSERT_TRUE(session.wait_for_text(" Press any key to continue... "))
            << session.terminal().screen_text();
        EXPECT_TRUE(shows(session.terminal(), squad)) << session.terminal().screen_text();
        ASSERT_TRUE(session.press_until(arrow_up, [](const VirtualTerminal& terminal) {
            return !shows(terminal, " Press any key to continue... ");
        }));
    }

    // The stand-in game shows its variant; a key ends it, and with it the program.
    static void play_and_leave(PtySession& session, std::string_view variant) {
        ASSERT_TRUE(session.wait_for_text("Press any key to end the game."))
            << session.terminal().screen_text();
        EXPECT_TRUE(shows(session.terminal(), variant)) << session.terminal().screen_text();
        session.send("x");
        const auto status = session.wait_for_exit();
        ASSERT_TRUE(status.has_value()) << "the program did not end";
        EXPECT_TRUE(status->ended_with(ExitStatus::Success)) << describe(*status);
        expect_settings_given_back(session);
        EXPECT_FALSE(session.terminal().alternate_screen());
        EXPECT_TRUE(session.terminal().cursor_visible());
    }
};

TEST_F(SquadronMissionsInTerminal, No19SquadronByDayInTheSecondPhase) {
    PtySession session(program, options());
    reach_main_menu(session);
    answer(session, " Choose KOV Trevalo mode >>", "3");
    answer(session, " Choose Squadron >>", "1");
    read_history_page(session, "No.19 Squadron 11 Group RAF Fighter Command");
    // The announce screen and the two notices of a full set-up pass on their own.
    answer(session, " Choose Phase >>", "2");
    play_and_leave(session, "daytime squadron missions (SQDDAY)");
    EXPECT_EQ(active_missions(), (std::vector<std::string>{"19SQNM3.SQM", "19SQNM4.SQM"}));
    EXPECT_TRUE(fs::exists(m_game / "19SQN.MNU"));
}

TEST_F(SquadronMissionsInTerminal, No110SquadronAlreadySetUpStartsByNightWhenAsked) {
    {
        // A first run sets the squadron up and, without asking, flies its first mission by day.
        PtySession first(program, options());
        reach_main_menu(first);
        answer(first, " Choose KOV Trevalo mode >>", "3");
        answer(first, " Choose Squadron >>", "7");
        read_history_page(first, "No.110 Squadron 2 Group RAF Bomber Command");
        answer(first, " Choose Phase >>", "1");
        play_and_leave(first, "daytime squadron missions (SQDDAY)");
    }
    PtySession session(program, options());
    reach_main_menu(session);
    answer(session, " Choose KOV Trevalo mode >>", "3");
    answer(session, " Choose Squadron >>", "7");
    read_history_page(session, "No.110 Squadron 2 Group RAF Bomber Command");
    ASSERT_TRUE(session.wait_for_text("2. Start KOV in Nightime Squadron Mission Mode"))
        << session.terminal().screen_text();
    answer(session, "Choose Day or Night>>", "2");
    ASSERT_TRUE(session.wait_for_text("Mission files already set up for Nightime mission."))
        << session.terminal().screen_text();
    answer(session, " Choose Phase >>", "3");
    play_and_leave(session, "night-time squadron missions (SQDNITE)");
    EXPECT_EQ(active_missions(), (std::vector<std::string>{"110SQNM5.SQM", "110SQNM6.SQM"}));
}

TEST_F(SquadronMissionsInTerminal, NightFighterGruppeJG2ByNight) {
    PtySession session(program, options());
    reach_main_menu(session);
    answer(session, " Choose KOV Trevalo mode >>", "4");
    answer(session, " Choose Gruppe >>", "6");
    read_history_page(session, "IV(N)./JG2 Jagdfleigerfuhrer DB Luftflotte 3 Luftwaffe");
    answer(session, " Choose Phase >>", "2");
    play_and_leave(session, "night-time squadron missions (SQDNITE)");
    EXPECT_EQ(active_missions(), (std::vector<std::string>{"JG2M3.SQM", "JG2M4.SQM"}));
    EXPECT_TRUE(fs::exists(m_game / "JG2.MNU"));
    EXPECT_FALSE(fs::exists(m_game / "TYPE.DAT"));  // the Axis units bring no aircraft type files
}

// A COMSPEC interpreter whose copy of the ".pic" files hangs: the other lines go to the example
// interpreter of docs/.
class HangingFileCommand : public SquadronMissionsInTerminal {
protected:
    std::string file(const fs::path& path) const {
        std::ifstream stream(path);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }

    // Starts the program with the interpreter, chooses No.19 and returns once the copy hangs,
    // with the process id of the hanging command.
    pid_t start_until_the_copy_hangs(std::optional<PtySession>& session) {
        const fs::path comspec = m_game / "comspec.sh";
        const fs::path example =
            fs::path(TREVALO_DEMO_DIR).parent_path() / "docs" / "comspec-dosbox.sh";
        std::ofstream(comspec)
            << "#!/bin/sh\n"
               "case \"$2\" in *.pic*) echo $$ > ../hung.pid; exec sleep 60;; esac\n"
               "exec bash '"
            << example.string() << "' \"$@\"\n";
        fs::permissions(comspec, fs::perms::owner_all);
        SessionOptions with_comspec = options();
        with_comspec.environment.emplace_back("COMSPEC", comspec.string());
        session.emplace(program, with_comspec);
        reach_main_menu(*session);
        answer(*session, " Choose KOV Trevalo mode >>", "3");
        answer(*session, " Choose Squadron >>", "1");
        read_history_page(*session, "No.19 Squadron 11 Group RAF Fighter Command");
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!fs::exists(m_game / "hung.pid") && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the file comes before exec
        pid_t hung = 0;
        std::ifstream(m_game / "hung.pid") >> hung;
        return hung;
    }

    // Ctrl+C ends the hanging copy: the line failed, the report says which, and once a key ends
    // the report the run ends with status 3.
    static void interrupt_the_copy(PtySession& session, pid_t hung) {
        session.send("\x03");
        ASSERT_TRUE(session.wait_for_text("Hit any key to return to system"))
            << session.terminal().screen_text();
        EXPECT_TRUE(
            shows(session.terminal(), R"(The command line "copy sqn\19Sqn\*.pic .." failed)"))
            << session.terminal().screen_text();
        EXPECT_NE(kill(hung, 0), 0) << "the command goes on running";
        std::optional<ProcessEnd> status;
        for (int attempt = 0; attempt < 80 && !status; ++attempt) {
            session.send(arrow_up);
            status = session.wait_for_exit(std::chrono::milliseconds(250));
        }
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(status->ended_with(ExitStatus::Refused)) << describe(*status);
    }
};

// Ctrl+C while a file command runs ends that command: the line failed, so the game is not
// started, the report says which line, and the status is 3.
TEST_F(HangingFileCommand, CtrlCEndsItAndTheRunWithStatusThree) {
    const std::string game_before = file(m_game / "KOV.EXE");
    std::optional<PtySession> session;
    const pid_t hung = start_until_the_copy_hangs(session);
    ASSERT_GT(hung, 0) << session->terminal().screen_text();
    interrupt_the_copy(*session, hung);
    EXPECT_FALSE(fs::exists(m_game / "TREVALO" / "19.txt"));
    EXPECT_EQ(file(m_game / "KOV.EXE"), game_before);
    expect_settings_given_back(*session);
}

// The state letter /proc gives a process: 'T' while it is stopped.
char process_state(pid_t process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t name_end = text.rfind(')');
    return name_end == std::string::npos || name_end + 2 >= text.size() ? '?' : text[name_end + 2];
}

// Ctrl+Z while a file command runs stops the command with the program and gives the terminal
// back; on fg both go on, and Ctrl+C still ends the command.
TEST_F(HangingFileCommand, CtrlZStopsItWithTheProgramAndFgGoesOn) {
    std::optional<PtySession> session;
    const pid_t hung = start_until_the_copy_hangs(session);
    ASSERT_GT(hung, 0) << session->terminal().screen_text();
    session->send("\x1a");
    ASSERT_TRUE(session->wait_for_stop()) << session->terminal().screen_text();
    // The stop is sent to the command before the program stops itself; a busy machine may take
    // a moment to carry it out.
    bool stopped = false;
    for (int attempt = 0; attempt < 100 && !stopped; ++attempt) {
        stopped = process_state(hung) == 'T';
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(stopped) << "the command goes on running";
    EXPECT_FALSE(session->terminal().alternate_screen());
    expect_settings_given_back(*session);

    session->send_signal(SIGCONT);
    ASSERT_TRUE(session->wait_until(
        [](const VirtualTerminal& terminal) { return terminal.alternate_screen(); }));
    bool running = false;
    for (int attempt = 0; attempt < 100 && !running; ++attempt) {
        running = process_state(hung) != 'T';
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(running) << "the command stays stopped";

    interrupt_the_copy(*session, hung);
}

// Ended from outside, the program ends the file command with it.
TEST_F(HangingFileCommand, TerminateAndHangUpEndItWithTheProgram) {
    for (const int signal_number : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        fs::remove(m_game / "hung.pid");
        std::optional<PtySession> session;
        const pid_t hung = start_until_the_copy_hangs(session);
        ASSERT_GT(hung, 0) << session->terminal().screen_text();
        session->send_signal(signal_number);
        const auto status = session->wait_for_exit();
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(status->exited && status->code == exit_code_after_signal(signal_number))
            << describe(*status);
        bool ended = false;
        for (int attempt = 0; attempt < 100 && !ended; ++attempt) {
            ended = kill(hung, 0) != 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(ended) << "the command goes on running";
        if (!ended) {
            kill(hung, SIGKILL);
        }
    }
}

}  // namespace
}  // namespace trevalo::testing
