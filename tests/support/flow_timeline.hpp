// Test helpers for flows that show screens and run command lines: one timeline of the screens the
// user waits at, the shell calls and the launch, in the order they happen, and a keyboard script
// with one answer per prompt.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/headless_frontend.hpp"
#include "launch/launch_variant.hpp"
#include "shell/shell.hpp"
#include "support/recording_shell.hpp"
#include "support/screen_text.hpp"

namespace trevalo::testing {

// The rows of the text window, trailing blanks removed, empty rows at the end dropped; a screen
// reads like a list of lines.
inline std::vector<std::string> window_text(const TextScreen& screen) {
    std::vector<std::string> rows;
    for (int row = 1; row <= window_last_row; ++row) {
        rows.push_back(trimmed_row(screen, row));
    }
    while (!rows.empty() && rows.back().empty()) {
        rows.pop_back();
    }
    return rows;
}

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

// What a row says: framed text without its bars and margins; borders and blank lines say nothing.
inline std::string row_content(std::string row) {
    constexpr std::string_view bar = "║";
    if (row.find("═") != std::string::npos) {
        return {};
    }
    if (const auto left = row.find(bar); left != std::string::npos) {
        row.erase(0, left + bar.size());
        if (const auto right = row.rfind(bar); right != std::string::npos) {
            row.erase(right);
        }
    }
    const auto first = row.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    row.erase(0, first);
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

// A screen in one line: what its first row with something to say says (the squad text alone on a
// squadron's pages), then what its last such row says (a status message, a prompt, the last line
// of a notice).
inline std::string screen_label(const std::vector<std::string>& rows) {
    std::string heading;
    for (auto row = rows.begin(); row != rows.end() && heading.empty(); ++row) {
        heading = row_content(*row);
    }
    constexpr std::string_view squad_label = "Squad   : ";
    if (heading.starts_with(squad_label)) {
        heading.erase(0, squad_label.size());
    }
    std::string last;
    for (auto row = rows.rbegin(); row != rows.rend() && last.empty(); ++row) {
        last = row_content(*row);
    }
    return heading + " | " + last;
}

// The timeline's event for a wait: the screen's label, then "<n> ticks" or "key".
inline std::string show(std::string_view heading, std::string_view last, std::string_view wait) {
    return "show " + std::string(heading) + " | " + std::string(last) + " | " + std::string(wait);
}

struct Timeline {
    // "show <label> | <n> ticks" at a timed wait, "show <label> | key" where the program waits for
    // typing; "probe <name>"; "run <line>", with " ON SHOW" when something in the window could be
    // seen as the line began; "cd <path>"; "launch day" or "launch night".
    std::vector<std::string> events;
    // The window at every "show" event, in order.
    std::vector<std::vector<std::string>> screens;

    // The screens whose label ends like the text (a status message, a prompt ...), in order.
    std::vector<std::vector<std::string>> screens_ending(std::string_view last_line) const {
        std::vector<std::vector<std::string>> found;
        for (const auto& screen : screens) {
            if (screen_label(screen).ends_with(" | " + std::string(last_line))) {
                found.push_back(screen);
            }
        }
        return found;
    }
    // The events that begin with the word ("run", "show" ...), in order.
    std::vector<std::string> events_of(std::string_view word) const {
        const std::string lead = std::string(word) + " ";
        std::vector<std::string> found;
        for (const std::string& event : events) {
            if (event.starts_with(lead)) {
                found.push_back(event);
            }
        }
        return found;
    }
};

// A front end with the headless front end's keys and clock that lets a test watch every frame
// presented and every wait for a key.
class WatchingFrontend : public Frontend {
public:
    HeadlessFrontend keyboard;  // script the keys here

    void present(const ConsoleView& view) final {
        presented(view);
        keyboard.present(view);
    }
    InputEvent wait_for_key(std::optional<Ticks> deadline) final {
        waiting(deadline);
        return keyboard.wait_for_key(deadline);
    }
    InputEvent poll_key() final { return keyboard.poll_key(); }
    Ticks now() final { return keyboard.now(); }
    void suspend() final { keyboard.suspend(); }
    void resume() final { keyboard.resume(); }

protected:
    virtual void presented(const ConsoleView& view) = 0;
    // Called before the wait, with the screen of the last frame presented still shown.
    virtual void waiting(std::optional<Ticks> deadline) = 0;
};

// A headless front end that records the screen every time the program waits.
class TimelineFrontend final : public WatchingFrontend {
public:
    explicit TimelineFrontend(Timeline& timeline) : m_timeline(timeline) {}

private:
    void presented(const ConsoleView& view) override { m_text = &view.text; }
    void waiting(std::optional<Ticks> deadline) override {
        if (m_text == nullptr) {
            return;
        }
        std::vector<std::string> rows = window_text(*m_text);
        std::string event = "show " + screen_label(rows) + " | ";
        event += deadline ? std::to_string(*deadline - keyboard.now()) + " ticks" : "key";
        m_timeline.events.push_back(std::move(event));
        m_timeline.screens.push_back(std::move(rows));
    }

    Timeline& m_timeline;
    const TextScreen* m_text = nullptr;
};

// A shell that records every call, with whether anything in the window could be seen while a
// command line ran, and passes it on to another shell (a recording one, or the real one on a
// directory).
class TimelineShell final : public Shell {
public:
    TimelineShell(Shell& inner, const Console& console, Timeline& timeline)
        : m_inner(inner), m_console(console), m_timeline(timeline) {}

    Status run(std::string_view command_line) override {
        std::string event = "run " + std::string(command_line);
        if (!window_shows_nothing(m_console.text_screen())) {
            event += " ON SHOW";
        }
        m_timeline.events.push_back(std::move(event));
        return m_inner.run(command_line);
    }
    Status change_directory(std::string_view path) override {
        m_timeline.events.push_back("cd " + std::string(path));
        return m_inner.change_directory(path);
    }
    Result<bool> probe(std::string_view file_name) override {
        m_timeline.events.push_back("probe " + std::string(file_name));
        return m_inner.probe(file_name);
    }
    bool file_exists(std::string_view path) override { return m_inner.file_exists(path); }
    Status replace_file(const FileReplacement& replacement) override {
        for (const std::string_view line : {replacement.delete_line, replacement.copy_line}) {
            std::string event = "run " + std::string(line);
            if (!window_shows_nothing(m_console.text_screen())) {
                event += " ON SHOW";
            }
            m_timeline.events.push_back(std::move(event));
        }
        return m_inner.replace_file(replacement);
    }
    bool remove_file(std::string_view file_name) override {
        m_timeline.events.push_back("remove " + std::string(file_name));
        return m_inner.remove_file(file_name);
    }
    Status check_startable(std::string_view path) override { return m_inner.check_startable(path); }

private:
    Shell& m_inner;
    const Console& m_console;
    Timeline& m_timeline;
};

// A launcher that only records which variant was asked for.
inline GameLauncher recording_launcher(Timeline& timeline) {
    return [&timeline](LaunchVariant variant) -> Status {
        switch (variant) {
            case LaunchVariant::OpenDaytime:
                timeline.events.emplace_back("launch open day");
                break;
            case LaunchVariant::OpenNightTime:
                timeline.events.emplace_back("launch open night");
                break;
            case LaunchVariant::SquadronDaytime:
                timeline.events.emplace_back("launch day");
                break;
            case LaunchVariant::SquadronNightTime:
                timeline.events.emplace_back("launch night");
                break;
        }
        return {};
    };
}

// Types each answer a long time after the one before, so that every timed wait between two
// prompts runs out on its own, as when the user only reads.
class Typist {
public:
    explicit Typist(HeadlessFrontend& keyboard) : m_keyboard(keyboard) {}

    static constexpr Ticks gap = 100'000;

    // The characters of the text and Enter.
    Typist& answer(std::string_view text) {
        m_tick += gap;
        for (const char character : text) {  // answers are plain ASCII
            m_keyboard.press(character_key(static_cast<std::uint8_t>(character)), m_tick);
        }
        m_keyboard.press(enter_key, m_tick);
        return *this;
    }
    // One key, such as the one that ends a history page.
    Typist& key(KeyEvent pressed = other_key) {
        m_tick += gap;
        m_keyboard.press(pressed, m_tick);
        return *this;
    }

private:
    HeadlessFrontend& m_keyboard;
    Ticks m_tick = 0;
};

// A console on the timeline's front end with a recording shell under the timeline's shell: all a
// flow shows and runs goes into one timeline, and no file is touched. Script keys with the typist
// or on frontend.keyboard.
struct TimelineRun {
    Timeline timeline;
    TimelineFrontend frontend{timeline};
    Console console{frontend};
    RecordingShell recorded;
    TimelineShell shell{recorded, console, timeline};
    Typist typist{frontend.keyboard};

    // A row of the screen now, trailing blanks removed.
    std::string row(int number) const { return trimmed_row(console.text_screen(), number); }
    const Cell& cell(int row_number, int column) const {
        return console.text_screen().at(row_number, column);
    }
};

}  // namespace trevalo::testing
