// The text console: screen model, cursor, colours, keyboard buffer, line input, waits and reports.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "console/colour.hpp"
#include "console/frontend.hpp"
#include "console/keys.hpp"
#include "console/result.hpp"
#include "console/text_screen.hpp"
#include "console/vga_screen.hpp"

namespace trevalo {

inline constexpr std::string_view top_border_line =
    "   ╔══════════════════════════════════════════════════════════════════════╗";
inline constexpr std::string_view bottom_border_line =
    "   ╚══════════════════════════════════════════════════════════════════════╝";
inline constexpr int box_content_width = 70;  // between the two "║" of a framed line
inline constexpr int pending_wrap_column = screen_columns + 1;
inline constexpr std::size_t longest_answer = 255;  // characters line input accepts

// "<message> in module TREVALO8 at address SSSS:OOOO", the first row of the fatal report.
std::string fatal_report_line(FatalError error, FatalLocation location);

class Console {
public:
    explicit Console(Frontend& frontend) : m_frontend(frontend) {}
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // --- Display ---
    // Text screen: rows 1 to 24 blank in the current colours, cursor home. Graphics: all pixels 0.
    void clear_screen();
    // A no-op for the active mode; otherwise clear all, default palette, cursor home, and for the
    // text screen colours 7 on 0.
    void select_mode(DisplayMode mode);
    void set_colours(ColourPair colours) { m_colours = colours; }
    ColourPair colours() const { return m_colours; }

    // Prints UTF-8 source text at the cursor, one glyph per character.
    void print(std::string_view text);
    void print_line(std::string_view text = {});
    // Prints code page 437 glyph bytes as they are (typed answers, command output).
    void print_glyphs(std::string_view glyphs);
    void print_glyph(std::uint8_t glyph);
    void end_line();
    // Moves the cursor to a column of its row (command output's carriage return uses it).
    void set_cursor_column(int column) { m_cursor_column = column; }
    void print_top_border_line() { print_line(top_border_line); }
    void print_bottom_border_line() { print_line(bottom_border_line); }

    // --- Input ---
    // Line input read as a single-precision number, with "Redo from start" and "Overflow".
    Result<float> read_number(std::string_view prompt);
    // Line input read as a text (code page 437 bytes), with "Redo from start".
    Result<std::string> read_text(std::string_view prompt);
    // Waits n seconds (18n + round(n/5) ticks) or, for 0, until a key; the key stays buffered.
    Status wait(int seconds);
    static Ticks wait_ticks(int seconds) { return Ticks{18} * seconds + (2 * seconds + 5) / 10; }

    // --- Ends of a run ---
    // The fatal report: message, module, address, "Hit any key to return to system", a key.
    void print_fatal_report(FatalError error, FatalLocation location);
    // The break report: "*Break*" at the cursor, then "Hit any key to return to system", a key.
    void print_break_report();
    // A failure that stops the run before the game: its lines, then the same ending as above.
    void print_failure_report(std::string_view text);

    // --- Handing the terminal to another program ---
    void suspend_display();
    void resume_display();

    // --- The model, for front ends and tests ---
    const TextScreen& text_screen() const { return m_text; }
    VgaScreen& vga_screen() { return m_vga; }
    const VgaScreen& vga_screen() const { return m_vga; }
    DisplayMode mode() const { return m_mode; }
    int cursor_row() const { return m_cursor_row; }
    int cursor_column() const { return m_cursor_column; }
    const std::deque<KeyEvent>& keyboard_buffer() const { return m_keyboard; }
    ConsoleView view() const;
    // Shows the model through the front end; done before every block and hand-over.
    void present();

private:
    // One line of typed input, echoed; Stop on a break or when the keyboard input ends.
    Result<std::string> read_line();
    Result<KeyEvent> next_typed_key();
    void take_typed_ahead_keys();
    void report_ending();
    // The reports are printed in the colours in force, unless those would hide them (0 on 0 while
    // command lines run): then in light grey on black.
    void make_reports_visible();
    void erase_typed(std::size_t count);
    int cursor_linear() const;

    Frontend& m_frontend;
    TextScreen m_text;
    VgaScreen m_vga;
    DisplayMode m_mode = DisplayMode::Text;
    ColourPair m_colours = plain_colours;
    int m_cursor_row = 1;
    int m_cursor_column = 1;
    std::deque<KeyEvent> m_keyboard;
};

}  // namespace trevalo
