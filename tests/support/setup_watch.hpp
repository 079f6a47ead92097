// Test helpers for the set-up screens: one log of the pauses, probes and command lines in the order
// they happen, with the screen shown at every pause and whether it was black at every command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/headless_frontend.hpp"
#include "shell/shell.hpp"

namespace trevalo::testing {

// Rows 1 to 24 are all blanks in 0 on 0.
inline bool window_is_black(const TextScreen& screen) {
    for (int row = 1; row <= window_last_row; ++row) {
        for (int column = 1; column <= screen_columns; ++column) {
            if (screen.at(row, column) != blank_cell(hidden_colours)) {
                return false;
            }
        }
    }
    return true;
}

// Nothing in rows 1 to 24 can be seen: every cell is black on black, whatever glyph it holds (a
// command interpreter's messages are written there, black on black).
inline bool window_shows_nothing(const TextScreen& screen) {
    for (int row = 1; row <= window_last_row; ++row) {
        for (int column = 1; column <= screen_columns; ++column) {
            const Cell& cell = screen.at(row, column);
            if (cell.foreground != 0 || cell.background != 0) {
                return false;
            }
        }
    }
    return true;
}

// The rows of the text window, trailing blanks removed; a screen reads like a list of lines.
inline std::vector<std::string> window_rows(const TextScreen& screen) {
    std::vector<std::string> rows;
    for (int row = 1; row <= window_last_row; ++row) {
        std::string text = screen.row_text(row);
        text.erase(text.find_last_not_of(' ') + 1);
        rows.push_back(std::move(text));
    }
    while (!rows.empty() && rows.back().empty()) {
        rows.pop_back();
    }
    return rows;
}

struct SetupLog {
    // "pause <ticks>", "probe <name>", "run <line>" (with " ON SHOW" appended when something in the
    // window could be seen as the line began), "cd <path>", in call order.
    std::vector<std::string> events;
    // The window at each timed pause, in order.
    std::vector<std::vector<std::string>> paused_screens;
};

// A headless front end that logs every timed pause and the screen it shows.
class PauseLoggingFrontend final : public Frontend {
public:
    explicit PauseLoggingFrontend(SetupLog& log) : m_log(log) {}

    HeadlessFrontend keyboard;  // script the keys here

    void present(const ConsoleView& view) override {
        m_text = &view.text;
        keyboard.present(view);
    }
    InputEvent wait_for_key(std::optional<Ticks> deadline) override {
        if (deadline && m_text != nullptr) {
            m_log.events.push_back("pause " + std::to_string(*deadline - keyboard.now()));
            m_log.paused_screens.push_back(window_rows(*m_text));
        }
        return keyboard.wait_for_key(deadline);
    }
    InputEvent poll_key() override { return keyboard.poll_key(); }
    Ticks now() override { return keyboard.now(); }
    void suspend() override { keyboard.suspend(); }
    void resume() override { keyboard.resume(); }

private:
    SetupLog& m_log;
    const TextScreen* m_text = nullptr;
};

// A shell that logs every call, with whether the window showed anything at each command line, and
// passes it on to another shell.
class ScreenWatchingShell final : public Shell {
public:
    ScreenWatchingShell(Shell& inner, const Console& console, SetupLog& log)
        : m_inner(inner), m_console(console), m_log(log) {}

    Status run(std::string_view command_line) override {
        std::string event = "run " + std::string(command_line);
        if (!window_shows_nothing(m_console.text_screen())) {
            event += " ON SHOW";
        }
        m_log.events.push_back(std::move(event));
        return m_inner.run(command_line);
    }
    Status change_directory(std::string_view path) override {
        m_log.events.push_back("cd " + std::string(path));
        return m_inner.change_directory(path);
    }
    Result<bool> probe(std::string_view file_name) override {
        m_log.events.push_back("probe " + std::string(file_name));
        return m_inner.probe(file_name);
    }
    bool file_exists(std::string_view path) override { return m_inner.file_exists(path); }

private:
    Shell& m_inner;
    const Console& m_console;
    SetupLog& m_log;
};

}  // namespace trevalo::testing
