// End to end: the real trevalo killed with SIGKILL in the middle of a set-up, then trevalo
// --restore without a terminal, on a demo campaign installed over a game with files of its own;
// whole trees compared with what they held before the first run.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/pty_session.hpp"
#include "e2e/user_steps.hpp"
#include "support/tree_snapshot.hpp"

namespace trevalo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path program = TREVALO_PROGRAM;
// Enough files in the side folder that the set-up's copy of it lasts long enough to be killed in.
constexpr int side_files = 1500;
constexpr int side_files_the_game_has = 500;

// Waits until the file has grown past `bytes`, woken by the system's notice of each change in
// its folder (or, until that folder is made, in the folder above); false at the deadline.
bool wait_for_growth(const fs::path& file, std::uintmax_t bytes, std::chrono::milliseconds limit) {
    const int notices = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (notices < 0) {
        return false;
    }
    const fs::path folder = file.parent_path();
    inotify_add_watch(notices, folder.parent_path().c_str(), IN_CREATE | IN_MOVED_TO);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool watching = false;
    bool grown = false;
    for (;;) {
        // Checked after each watch is in place, so no change goes unseen.
        if (!watching) {
            watching = inotify_add_watch(notices, folder.c_str(),
                                         IN_MODIFY | IN_CREATE | IN_MOVED_TO) >= 0;
        }
        std::error_code error;
        if (watching && fs::file_size(file, error) > bytes && !error) {
            grown = true;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{notices, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char events[4096];
        while (read(notices, events, sizeof events) > 0) {
        }
    }
    close(notices);
    return grown;
}

struct CommandResult {
    int status = -1;
    std::string output;
};

class OriginalsInTerminal : public DemoGameTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp());
        const std::string block(2048, 'x');
        for (int index = 0; index < side_files; ++index) {
            char name[16];
            std::snprintf(name, sizeof name, "S%04d.DAT", index);
            std::ofstream(m_game / "TREVALO/side/allied" / name) << "allied " << index << block;
            if (index < side_files_the_game_has) {
                std::ofstream(m_game / name) << "the game's own " << index;
            }
        }
        std::ofstream(m_game / "TREVALO/README.TXT") << "the add-on's notes";
        m_before = snapshot_tree(m_game);
    }
    // trevalo --restore in the data directory, with no terminal at all.
    CommandResult restore() const {
        const fs::path output = m_game / "restore.out";
        const std::string command = "cd '" + (m_game / "TREVALO").string() + "' && '" +
                                    program.string() + "' --restore </dev/null >'" +
                                    output.string() + "' 2>&1";
        const int wait_status = std::system(command.c_str());
        CommandResult result;
        result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
        std::ifstream stream(output);
        result.output.assign(std::istreambuf_iterator<char>(stream),
                             std::istreambuf_iterator<char>());
        fs::remove(output);
        return result;
    }

    static std::string read(const fs::path& file) {
        std::ifstream stream(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }

    // From the intro to No.19 Squadron's set-up, which starts on its own after the history page.
    static void choose_no19(PtySession& session) {
        ASSERT_NO_FATAL_FAILURE(reach_main_menu(session));
        ASSERT_NO_FATAL_FAILURE(answer(session, " Choose KOV Trevalo mode >>", "3"));
        ASSERT_NO_FATAL_FAILURE(answer(session, " Choose Squadron >>", "1"));
        ASSERT_TRUE(session.wait_for_text(" Press any key to continue... "))
            << session.terminal().screen_text();
        ASSERT_TRUE(session.press_until(arrow_up, [](const VirtualTerminal& terminal) {
            return !shows(terminal, " Press any key to continue... ");
        }));
    }

    // A whole run: No.19 set up, phase 2, the stand-in game started and left.
    void fly_no19() const {
        PtySession session(program, options());
        choose_no19(session);
        ASSERT_TRUE(session.wait_for_text(" Choose Phase >>", std::chrono::seconds(60)))
            << session.terminal().screen_text();
        session.send("2\r");
        ASSERT_TRUE(session.wait_for_text("Press any key to end the game."))
            << session.terminal().screen_text();
        session.send("x");
        const auto status = session.wait_for_exit();
        ASSERT_TRUE(status && status->ended_with(ExitStatus::Success))
            << (status ? describe(*status) : "running");
    }

    // A run killed with SIGKILL once the set-up has journaled this many bytes: in the middle of
    // the side folder's copy.
    // Where the kill lands within the copy the journal's size does not tell: between files, in
    // one, or between a copy's temporary file and its rename.
    void killed_run(std::uintmax_t journal_bytes) const {
        PtySession session(program, options());
        ASSERT_NO_FATAL_FAILURE(choose_no19(session));
        std::atomic<bool> killed = false;
        // The killer waits on the journal's growth, woken by each change to its folder; the
        // main thread reads the terminal meanwhile, so the program never waits on its output.
        std::thread killer([&] {
            if (wait_for_growth(m_game / "TREVALO/ORIGINAL/MANIFEST.TXT", journal_bytes,
                                std::chrono::seconds(60))) {
                ::kill(session.pid(), SIGKILL);
                killed = true;
            }
        });
        const auto status = session.wait_for_exit(std::chrono::seconds(60));
        killer.join();
        ASSERT_TRUE(killed);
        ASSERT_TRUE(status && !status->exited && status->signal == SIGKILL)
            << (status ? describe(*status) : "running");
        ASSERT_NE(snapshot_tree(m_game), m_before) << "killed before the set-up changed anything";
        ASSERT_FALSE(fs::exists(m_game / "TREVALO/19.txt")) << "killed after the set-up ended";
    }

    TreeSnapshot m_before;
};

TEST_F(OriginalsInTerminal,
       RunsKilledInTheMiddleOfASetUpAndWholeRunsAreRestoredToTheFirstRunsStart) {
    killed_run(40'000);
    // A copy killed between its temporary file and the rename leaves the file, in either folder;
    // where this kill landed is chance, so they are laid out here too.
    std::ofstream(m_game / "~TREVALO0BADF00D.TMP") << "part of a copy";
    std::ofstream(m_game / "TREVALO/~TREVALO0DEADBEE.TMP") << "part of a copy";
    const CommandResult first = restore();
    EXPECT_EQ(first.status, exit_code(ExitStatus::Success)) << first.output;
    EXPECT_EQ(snapshot_tree(m_game), m_before);

    // Killed again, then a whole run, and a player's patch of the game's program since.
    killed_run(80'000);
    fly_no19();
    const std::string left_by_trevalo = read(m_game / "KOV.EXE");
    std::ofstream(m_game / "KOV.EXE", std::ios::app) << "# patched by the player\n";
    const CommandResult patched = restore();
    EXPECT_EQ(patched.status, exit_code(ExitStatus::Refused));
    EXPECT_NE(patched.output.find(
                  "Left alone, changed since trevalo left it: KOV.EXE in the game directory"),
              std::string::npos)
        << patched.output;
    // Everything else is back; KOV.EXE's original waits in the originals folder.
    const TreeSnapshot now = snapshot_tree(m_game);
    EXPECT_EQ(now.at("TREVALO/ORIGINAL/GAME/KOV.EXE"), m_before.at("KOV.EXE"));
    EXPECT_EQ(without(without(now, "TREVALO/ORIGINAL"), "KOV.EXE"), without(m_before, "KOV.EXE"));

    // The patch taken away again, the last original goes back too.
    std::ofstream(m_game / "KOV.EXE", std::ios::trunc) << left_by_trevalo;
    const CommandResult second = restore();
    EXPECT_EQ(second.status, exit_code(ExitStatus::Success)) << second.output;
    EXPECT_NE(second.output.find("Originals put back: 1."), std::string::npos) << second.output;
    EXPECT_EQ(snapshot_tree(m_game), m_before);

    const CommandResult third = restore();
    EXPECT_EQ(third.status, exit_code(ExitStatus::Success));
    EXPECT_NE(third.output.find("nothing to restore"), std::string::npos) << third.output;
    EXPECT_EQ(snapshot_tree(m_game), m_before);
}

}  // namespace
}  // namespace trevalo::testing
