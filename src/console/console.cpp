// The console's printing, clearing, mode changes, line input, waits and end-of-run reports.
#include "console/console.hpp"

#include <cstdio>

#include "console/answer_parser.hpp"
#include "console/cp437.hpp"

namespace trevalo {
namespace {

// These texts are the program's fixed wording, spelling included; do not correct them.
constexpr std::string_view module_name = "TREVALO8";
constexpr std::string_view return_prompt = "Hit any key to return to system";
// The pause before the reports wait for their key, so a key held down does not dismiss them.
constexpr Ticks report_pause_ticks = 9;

}  // namespace

// The messages are the program's fixed wording; do not correct them.
std::string_view fatal_message(FatalError error) {
    // Every enumerator returns above; the "Internal error" text is reached only by a value outside
    // the enum, such as one cast from an integer.
    switch (error) {
        case FatalError::IllegalFunctionCall:
            return "Illegal function call";
        case FatalError::OutOfMemory:
            return "Out of memory";
        case FatalError::PathNotFound:
            return "Path not found";
        case FatalError::PathFileAccessError:
            return "Path/File access error";
        case FatalError::TooManyFiles:
            return "Too many files";
        case FatalError::FileNotFound:
            return "File not found";
    }
    return "Internal error";
}

void Console::clear_screen() {
    // Text mode clears the text window in the current colours, while other modes clear the VGA
    // screen; either way the cursor goes home.
    if (m_mode == DisplayMode::Text) {
        m_text.clear_window(m_colours);
    } else {
        m_vga.clear();
    }
    m_cursor_row = 1;
    m_cursor_column = 1;
}

void Console::select_mode(DisplayMode mode) {
    // Selecting the current mode resets nothing, so screen contents, cursor and colours are kept.
    if (mode == m_mode) {
        return;
    }
    m_mode = mode;
    m_text.reset();
    m_vga.set_mode(mode);
    m_cursor_row = 1;
    m_cursor_column = 1;
    if (mode == DisplayMode::Text) {
        // Entering text mode brings back plain colours; a graphics mode keeps the colours it had.
        m_colours = plain_colours;
    }
}

void Console::end_line() {
    m_cursor_column = 1;
    // On the last window row the window scrolls instead, leaving the cursor on the bottom row.
    if (m_cursor_row < window_last_row) {
        ++m_cursor_row;
    } else {
        m_text.scroll_window(m_colours);
    }
}

void Console::print_glyph(std::uint8_t glyph) {
    // Wrapping is deferred: a glyph in the last column leaves the cursor at pending_wrap_column,
    // and only the next glyph moves it to a new row, so a row filled exactly and then ended by
    // print_line does not leave a blank row.
    if (m_cursor_column == pending_wrap_column) {
        end_line();
    }
    // A cursor left below the window (by a command that printed there) starts a new row first.
    while (m_cursor_row > window_last_row) {
        m_text.scroll_window(m_colours);
        --m_cursor_row;
    }
    m_text.put(m_cursor_row, m_cursor_column, glyph, m_colours);
    ++m_cursor_column;
}

void Console::print_glyphs(std::string_view glyphs) {
    for (const char glyph : glyphs) {
        print_glyph(static_cast<std::uint8_t>(glyph));
    }
}

void Console::print(std::string_view text) {
    for (std::size_t index = 0; index < text.size();) {
        // decode_utf8 advances index past one sequence, and a character with no glyph prints as
        // '?'.
        print_glyph(glyph_for(decode_utf8(text, index)).value_or('?'));
    }
}

void Console::print_line(std::string_view text) {
    print(text);
    end_line();
}

ConsoleView Console::view() const {
    // The pending-wrap column is clamped so the view never places the cursor past the last column.
    return ConsoleView{m_mode, m_text, m_vga, m_cursor_row,
                       m_cursor_column > screen_columns ? screen_columns : m_cursor_column};
}

void Console::present() {
    m_frontend.present(view());
}

void Console::take_typed_ahead_keys() {
    // Drains the keys already waiting; keys that do not enter the buffer are dropped.
    for (InputEvent event = m_frontend.poll_key(); event.status == InputStatus::Key;
         event = m_frontend.poll_key()) {
        if (event.key.enters_buffer()) {
            m_keyboard.push_back(event.key);
        }
    }
}

Status Console::wait(int seconds) {
    take_typed_ahead_keys();
    present();
    std::optional<Ticks> deadline;
    // Zero or fewer seconds means no deadline. A wait that ends without a key still returns
    // success.
    if (seconds > 0) {
        deadline = m_frontend.now() + wait_ticks(seconds);
    }
    const InputEvent event = m_frontend.wait_for_key(deadline);
    if (event.status == InputStatus::Closed) {
        return Stop::input_closed();
    }
    if (event.status == InputStatus::Key && event.key.enters_buffer()) {
        m_keyboard.push_back(event.key);
    }
    return {};
}

Result<KeyEvent> Console::next_typed_key() {
    // The loop repeats while a wait yields nothing for the buffer, such as a key that does not
    // enter it.
    while (m_keyboard.empty()) {
        take_typed_ahead_keys();
        if (!m_keyboard.empty()) {
            break;
        }
        present();
        const InputEvent event = m_frontend.wait_for_key(std::nullopt);
        if (event.status == InputStatus::Closed) {
            return Stop::input_closed();
        }
        if (event.status == InputStatus::Key && event.key.enters_buffer()) {
            m_keyboard.push_back(event.key);
        }
    }
    const KeyEvent key = m_keyboard.front();
    m_keyboard.pop_front();
    return key;
}

int Console::cursor_linear() const {
    // Cells are counted row after row from the window's top-left, so row 2, column 1 is
    // screen_columns.
    return (m_cursor_row - 1) * screen_columns + (m_cursor_column - 1);
}

// Blanks the last `count` echoed glyphs and puts the cursor where the first of them stood. The
// echo runs cell after cell, so the glyph before the cursor is one cell back, across rows too.
void Console::erase_typed(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // One cell back crosses rows: from row 3, column 1 the glyph erased is in row 2's last
        // column.
        const int linear = cursor_linear() - 1;
        if (linear < 0) {
            return;  // the rest of the echo has scrolled off the window
        }
        m_cursor_row = linear / screen_columns + 1;
        m_cursor_column = linear % screen_columns + 1;
        m_text.put(m_cursor_row, m_cursor_column, ' ', m_colours);
    }
}

Result<std::string> Console::read_line() {
    std::string line;
    for (;;) {
        TREVALO_TRY_VALUE(const KeyEvent key, next_typed_key());
        switch (key.kind) {
            case KeyKind::Enter:
                end_line();
                return line;
            case KeyKind::Break:
                // Break empties the buffer so keys typed ahead cannot answer a later prompt.
                m_keyboard.clear();
                return Stop::user_break();
            case KeyKind::Backspace:
                if (!line.empty()) {
                    line.pop_back();
                    erase_typed(1);
                }
                break;
            case KeyKind::Escape:
                // A tab echoes as a single cell, so the answer's length equals the number of
                // echoed cells to erase.
                erase_typed(line.size());
                line.clear();
                break;
            case KeyKind::Character:
                // Characters past longest_answer are neither stored nor echoed.
                if (line.size() < longest_answer) {
                    line.push_back(static_cast<char>(key.glyph));
                    // A tab is kept in the answer and echoed as one blank cell.
                    print_glyph(key.glyph == '\t' ? ' ' : key.glyph);
                }
                break;
            case KeyKind::Other:
                break;
        }
    }
}

Result<float> Console::read_number(std::string_view prompt) {
    for (;;) {
        print(prompt);
        // Break and closed input leave through TREVALO_TRY_VALUE; a rejected answer prints its
        // messages and asks again with the same prompt.
        TREVALO_TRY_VALUE(const std::string line, read_line());
        const NumberAnswer answer = parse_number_answer(line);
        if (answer.verdict == NumberVerdict::Accepted) {
            return answer.value;
        }
        // read_line already ended the line on Enter, so this leaves one blank row before the
        // messages.
        end_line();
        if (answer.verdict == NumberVerdict::Overflow) {
            print("Overflow");
            end_line();
        }
        print_line("Redo from start");
    }
}

Result<std::string> Console::read_text(std::string_view prompt) {
    for (;;) {
        print(prompt);
        TREVALO_TRY_VALUE(const std::string line, read_line());
        if (auto answer = parse_text_answer(line)) {
            return std::move(*answer);
        }
        end_line();
        print_line("Redo from start");
    }
}

void Console::report_ending() {
    end_line();
    print(return_prompt);
    present();
    // A short pause, then the keyboard buffer is emptied and one fresh key press ends the report.
    const Ticks pause_end = m_frontend.now() + report_pause_ticks;
    // Keys pressed during the pause are read and dropped until a wait ends without a key.
    for (InputEvent event = m_frontend.wait_for_key(pause_end); event.status == InputStatus::Key;
         event = m_frontend.wait_for_key(pause_end)) {
    }
    take_typed_ahead_keys();
    m_keyboard.clear();
    (void)m_frontend.wait_for_key(std::nullopt);
    m_keyboard.clear();
    end_line();
    present();
}

std::string fatal_report_line(FatalError error, FatalLocation location) {
    char address[16];
    // %04X pads each part to four hex digits: segment 0x12 and offset 0x3A print as "0012:003A".
    std::snprintf(address, sizeof address, "%04X:%04X", static_cast<unsigned>(location.segment),
                  static_cast<unsigned>(location.offset));
    std::string text(fatal_message(error));
    text += " in ";
    text += "module ";
    text += module_name;
    text += " at address ";
    text += address;
    return text;
}

void Console::make_reports_visible() {
    // A cell shows only the background's low 3 bits, so equal numbers there mean invisible text,
    // as with hidden_colours; only then are plain colours restored.
    if (m_colours.foreground == (m_colours.background & 7)) {
        m_colours = plain_colours;
    }
}

void Console::print_fatal_report(FatalError error, FatalLocation location) {
    make_reports_visible();
    end_line();
    print(fatal_report_line(error, location));
    end_line();
    report_ending();
}

void Console::print_break_report() {
    m_keyboard.clear();
    make_reports_visible();
    print("*Break*");
    report_ending();
}

void Console::print_failure_report(std::string_view text) {
    m_keyboard.clear();
    m_colours = plain_colours;
    // A report always starts on a fresh row and then leaves one blank row before its text.
    if (m_cursor_column != 1) {
        end_line();
    }
    end_line();
    print_line(text);
    report_ending();
}

void Console::suspend_display() {
    // The last frame is presented before the frontend is suspended, and resume_display redraws
    // only after the frontend resumes.
    present();
    m_frontend.suspend();
}

void Console::resume_display() {
    m_frontend.resume();
    present();
}

}  // namespace trevalo
