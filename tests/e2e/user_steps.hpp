// What the end-to-end tests do again and again as a user would: a copy of the demo campaign to
// play in, the intro's waits passed, prompts answered, and the terminal's settings looked at after.
#pragma once

#include <filesystem>
#include <string_view>

#include <gtest/gtest.h>

#include "e2e/pty_session.hpp"

namespace trevalo::testing {

// A key that ends the program's waits and types nothing.
inline constexpr std::string_view arrow_up = "\x1b[A";
// The main menu's prompt, as its row starts.
inline constexpr std::string_view mode_prompt = " Choose KOV Trevalo mode >>  ";

// A new, empty folder in the temporary directory whose name starts with `prefix`.
std::filesystem::path fresh_folder(std::string_view prefix);

// The demo campaign's game directory copied to `game`, its stand-in games runnable (a checkout
// may have dropped their modes).
void copy_demo_game(const std::filesystem::path& game);

bool shows(const VirtualTerminal& terminal, std::string_view text);

// A fresh copy of the demo campaign's game directory for each test, removed at the end; the
// program runs in its data directory, TREVALO.
class DemoGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_game = fresh_folder("trevalo-demo-e2e");
        ASSERT_FALSE(m_game.empty());
        copy_demo_game(m_game);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_game, ignored);
    }

    SessionOptions options() const {
        SessionOptions result;
        result.working_directory = m_game / "TREVALO";
        return result;
    }

    std::filesystem::path m_game;
};

// The main menu waits for its first answer: the prompt is shown and, as the last thing of the
// frame, the cursor after it.
bool shows_main_menu_prompt(const VirtualTerminal& terminal);

// Leaves the intro's waits (the picture, the quotations page) with a key that types nothing,
// pressed until the main menu asks; keys pressed before a wait begins do not end it.
void reach_main_menu(PtySession& session);

// Answers a prompt once it shows.
void answer(PtySession& session, std::string_view prompt, std::string_view typed);

// The terminal's settings are as they were when the program started.
void expect_settings_given_back(const PtySession& session);

}  // namespace trevalo::testing
