// End to end: trevalo started as a launcher starts it, from another folder with -C and the answers
// on its command line; the same without the game; the dry run, whole and killed, which leaves the
// player's folders as they were.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/pty_session.hpp"
#include "e2e/user_steps.hpp"
#include "support/temporary_tree.hpp"
#include "support/tree_snapshot.hpp"

namespace trevalo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path program = TREVALO_PROGRAM;

// The demo campaign, a folder elsewhere to start in, and a cache of its own for dry runs.
class LauncherInTerminal : public DemoGameTest {
protected:
    SessionOptions from_elsewhere(std::vector<std::string> arguments) const {
        SessionOptions result;
        result.working_directory = elsewhere.root();
        result.arguments = {"-C", (m_game / "TREVALO").string()};
        result.arguments.insert(result.arguments.end(), arguments.begin(), arguments.end());
        result.environment = {{"XDG_CACHE_HOME", cache.root().string()}};
        return result;
    }
    // Every file's bytes and modification time, and its count of names unless left out.
    std::map<std::string, std::string> stamps(bool with_link_counts = true) const {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(m_game)) {
            if (entry.is_regular_file()) {
                found[entry.path().lexically_relative(m_game).generic_string()] =
                    TemporaryTree::read_file(entry.path()) + "@" +
                    std::to_string(entry.last_write_time().time_since_epoch().count()) + "#" +
                    (with_link_counts ? std::to_string(entry.hard_link_count()) : "");
            }
        }
        return found;
    }
    std::string game_file(std::string_view relative) const {
        return TemporaryTree::read_file(m_game / relative);
    }

    TemporaryTree elsewhere;
    TemporaryTree cache;
};

// Leaves the history page with a key that types nothing; the set-up's pauses pass on their own.
void leave_history_page(PtySession& session, std::string_view squad) {
    ASSERT_TRUE(session.wait_for_text(" Press any key to continue... "))
        << session.terminal().screen_text();
    EXPECT_TRUE(shows(session.terminal(), squad)) << session.terminal().screen_text();
    ASSERT_TRUE(session.press_until(arrow_up, [](const VirtualTerminal& terminal) {
        return !shows(terminal, " Press any key to continue... ");
    }));
}

TEST_F(LauncherInTerminal, ALaunchersCommandSetsUpJG52AndStartsTheGame) {
    PtySession session(program, from_elsewhere({"--squadron", "jg52", "--phase", "3"}));
    // No intro, no quotations, no menu: the unit's history page comes first.
    ASSERT_TRUE(session.wait_for_text(" Press any key to continue... "))
        << session.terminal().screen_text();
    EXPECT_EQ(session.output().find("Choose"), std::string::npos);
    leave_history_page(session, "II./JG52 V Fliegercorps Luftflotte 3 Luftwaffe");
    ASSERT_TRUE(session.wait_for_text("Mission files now set up"))
        << session.terminal().screen_text();
    EXPECT_EQ(session.output().find("Choose Phase"), std::string::npos);
    ASSERT_TRUE(session.wait_for_text("Press any key to end the game."))
        << session.terminal().screen_text();
    EXPECT_TRUE(shows(session.terminal(), "daytime squadron missions (SQDDAY)"));
    EXPECT_TRUE(shows(session.terminal(), "JG52M5.sqm")) << session.terminal().screen_text();
    session.send("x");
    const auto status = session.wait_for_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    expect_settings_given_back(session);
    EXPECT_EQ(game_file("KOV.EXE"), game_file("SQUADATA/BIN/SQDDAY/KOV.EXE"));
    EXPECT_TRUE(fs::exists(m_game / "TREVALO/JG52M6.sqm"));
    EXPECT_TRUE(elsewhere.names().empty());
}

TEST_F(LauncherInTerminal, WithoutTheLaunchKovExeIsInPlaceAndTheGameNotStarted) {
    PtySession session(program, from_elsewhere({"--open", "night", "--no-launch"}));
    const auto status = session.wait_for_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    EXPECT_EQ(session.output().find("KOV stand-in"), std::string::npos);
    EXPECT_NE(session.output().find("About to launch KOV in Open Nightime Mode"),
              std::string::npos);
    EXPECT_EQ(game_file("KOV.EXE"), game_file("SQUADATA/BIN/OPENNITE/KOV.EXE"));
}

// The plan comes once the terminal is given back; COMSPEC is named, the built-in interpreter made
// the plan, the game's folders and the cache are as they were.
TEST_F(LauncherInTerminal, ADryRunPrintsItsPlanAndChangesNothing) {
    const auto before = stamps();
    SessionOptions options = from_elsewhere({"--squadron", "110", "--night", "--dry-run"});
    options.environment.emplace_back("COMSPEC", "my-interpreter.sh");
    PtySession session(program, options);
    leave_history_page(session, "No.110 Squadron 2 Group RAF Bomber Command");
    answer(session, " Choose Phase >>", "2");
    const auto status = session.wait_for_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    expect_settings_given_back(session);

    const std::string& output = session.output();
    const std::size_t plan = output.find("Dry run in " + (m_game / "TREVALO").string());
    ASSERT_NE(plan, std::string::npos) << output;
    EXPECT_NE(output.find(", planned with the built-in interpreter: a real run would carry out the "
                          "command lines with COMSPEC (" +
                              (elsewhere / "my-interpreter.sh").string() + ")",
                          plan),
              std::string::npos);
    const std::string expected_lines[] = {
        "copy side\\allied\\*.* ..\r\n    copied TREVALO/side/allied/SIDE.DAT to SIDE.DAT (new)",
        std::string("ren ????????.2qm ????????.sqm\r\n") +
            "    renamed TREVALO/110SQNM3.2QM to TREVALO/110SQNM3.sqm",
        "KOV.EXE would be SQUADATA\\BIN\\SQDDAY\\KOV.EXE.",
        "This was a dry run: nothing was changed, and nothing was started.\r\n",
        "trevalo: --night was not needed: No.110 Squadron Blenheim mkIV was set up afresh",
    };
    for (const std::string& line : expected_lines) {
        EXPECT_NE(output.find(line, plan), std::string::npos) << line << "\n"
                                                              << output.substr(plan);
    }
    EXPECT_EQ(stamps(), before);
    EXPECT_TRUE(fs::is_empty(cache / "trevalo"));
}

// Killed in the middle, the dry run leaves the folders as they were; the next one takes away the
// scratch copy it left.
TEST_F(LauncherInTerminal, AKilledDryRunChangesNothingAndItsScratchGoesWithTheNext) {
    const auto before = stamps();
    const auto before_without_link_counts = stamps(false);
    {
        PtySession session(program, from_elsewhere({"--squadron", "19", "--dry-run"}));
        leave_history_page(session, "No.19 Squadron 11 Group RAF Fighter Command");
        ASSERT_TRUE(session.wait_for_text("Setting up mission files..."))
            << session.terminal().screen_text();
        session.send_signal(SIGKILL);
        ASSERT_TRUE(session.wait_for_exit().has_value());
    }
    // The scratch copy's links are second names of the files until it goes: nothing else differs.
    EXPECT_EQ(stamps(/*with_link_counts=*/false), before_without_link_counts);
    ASSERT_FALSE(fs::is_empty(cache / "trevalo"));
    PtySession next(program, from_elsewhere({"--restore", "--dry-run"}));
    const auto status = next.wait_for_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited && status->code == 0) << describe(*status);
    EXPECT_NE(next.output().find("This was a dry run: nothing was changed."), std::string::npos)
        << next.output();
    EXPECT_TRUE(fs::is_empty(cache / "trevalo"));
    EXPECT_EQ(stamps(), before);
}

}  // namespace
}  // namespace trevalo::testing
