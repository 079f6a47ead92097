// The end-to-end tests' shared steps: demo copies, the way to the main menu, answers, settings.
#include "e2e/user_steps.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace trevalo::testing {

namespace fs = std::filesystem;

// mkdtemp fills the six trailing X characters in place and creates the folder, so the filled-in
// pattern is the path returned.
fs::path fresh_folder(std::string_view prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // On failure the test is marked failed but goes on with an empty path, which DemoGameTest's
    // SetUp asserts against.
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "no temporary folder " << pattern;
        return {};
    }
    return pattern;
}

void copy_demo_game(const fs::path& game) {
    fs::copy(fs::path(TREVALO_DEMO_DIR) / "game", game, fs::copy_options::recursive);
    // Only files named exactly KOV.EXE, at any depth, get the owner's permission bits added.
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        if (entry.path().filename() == "KOV.EXE") {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        }
    }
}

bool shows(const VirtualTerminal& terminal, std::string_view text) {
    return terminal.screen_text().find(text) != std::string::npos;
}

bool shows_main_menu_prompt(const VirtualTerminal& terminal) {
    // With the 29-character prompt the cursor must sit at column 30 of row 21, since columns count
    // from 1.
    return terminal.row_text(21).starts_with(mode_prompt) && terminal.cursor_visible() &&
           terminal.cursor_row() == 21 &&
           terminal.cursor_column() == static_cast<int>(mode_prompt.size()) + 1;
}

void reach_main_menu(PtySession& session) {
    ASSERT_TRUE(session.started());
    // Keys typed before the program takes the terminal over are echoed by the terminal.
    ASSERT_TRUE(session.wait_until([](const VirtualTerminal& terminal) {
        return terminal.alternate_screen();
    })) << session.terminal().screen_text();
    // Up arrow is pressed again until the predicate holds, so a press lost before a wait began is
    // made up by the next.
    ASSERT_TRUE(session.press_until(arrow_up, shows_main_menu_prompt))
        << session.terminal().screen_text();
}

void answer(PtySession& session, std::string_view prompt, std::string_view typed) {
    ASSERT_TRUE(session.wait_for_text(prompt)) << session.terminal().screen_text();
    // The carriage return is what Enter sends, which submits the answer.
    session.send(std::string(typed) + "\r");
}

void expect_settings_given_back(const PtySession& session) {
    const auto now = session.settings_now();
    ASSERT_TRUE(now.has_value());
    const termios& before = session.settings_at_start();
    EXPECT_EQ(now->c_iflag, before.c_iflag);
    EXPECT_EQ(now->c_oflag, before.c_oflag);
    EXPECT_EQ(now->c_lflag, before.c_lflag);
    EXPECT_EQ(now->c_cflag, before.c_cflag);
    // Of the control characters, only VMIN and VTIME are compared.
    EXPECT_EQ(now->c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_EQ(now->c_cc[VTIME], before.c_cc[VTIME]);
}

}  // namespace trevalo::testing
