// Turns the bytes a terminal sends into key presses, and sets apart its answers to queries.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.hpp"
#include "terminal/graphics_renderer.hpp"

namespace trevalo {

// Decodes a terminal's input a byte at a time, so a sequence split across reads still decodes.
// UTF-8 characters become the glyphs that show them; escape sequences of keys (arrows, function
// keys) become KeyKind::Other, and an ESC before anything else is the Escape key followed by that
// key; the terminal's answers to queries (device attributes, window reports, graphics replies) are
// no key presses and go to the reports instead.
class KeyDecoder {
public:
    void feed(std::string_view bytes);
    // True while a lone ESC or an unfinished sequence waits for its next byte. When none comes
    // within a short time, call finish_pending().
    bool waiting_for_more() const { return m_state != State::Ground; }
    // No byte followed in time: a lone ESC was the Escape key, an unfinished sequence a key
    // without a character.
    void finish_pending();

    std::optional<KeyEvent> next_key();
    std::optional<std::string> next_report();
    bool has_key() const { return !m_keys.empty(); }

private:
    enum class State : std::uint8_t {
        Ground,
        Escape,           // after ESC
        ControlSequence,  // after ESC [
        LinuxFunction,    // after ESC [ [ (the Linux console's F1 to F5)
        SingleShift,      // after ESC O
        Overlong,         // a control sequence too long to be a key: skipped up to its end
        String,           // after ESC P, ESC _, ESC ], ESC ^ or ESC X, until the string ends
        StringEscape,     // an ESC inside a string: the string terminator ESC \ goes on
        Utf8,             // inside a multi-byte character
    };

    // One byte in the current state; each state's step reads it in a function of its own.
    void feed_byte(unsigned char byte);
    void ground(unsigned char byte);
    void after_escape(unsigned char byte);
    void in_control_sequence(unsigned char byte);
    void in_overlong_sequence(unsigned char byte);
    void in_single_shift(unsigned char byte);
    void in_string(unsigned char byte);
    void after_string_escape(unsigned char byte);
    void in_utf8(unsigned char byte);
    void end_report();
    void start_utf8(unsigned char byte);
    void end_control_sequence(unsigned char final);
    void push_key(KeyEvent key) { m_keys.push_back(key); }
    void finish_sequence_as_key();
    // A parameter byte of a sequence; one that runs on too long is ended as a key.
    void add_parameter_byte(unsigned char byte);
    // A byte that cannot belong to the sequence ends it as a key and is read afresh.
    void interrupt_sequence(unsigned char byte);

    State m_state = State::Ground;
    std::string m_sequence;  // the bytes of the escape sequence being read
    char32_t m_code = 0;     // the UTF-8 character being read
    int m_continuations_left = 0;
    // The smallest code the character's length may carry (shorter forms are invalid).
    char32_t m_lowest_code = 0;
    bool m_after_carriage_return = false;
    std::deque<KeyEvent> m_keys;
    std::deque<std::string> m_reports;
};

// The attributes of a primary device attributes answer ("ESC [ ? 62 ; 4 c"), if it is one.
std::optional<std::vector<int>> primary_device_attributes(std::string_view report);
// Whether a report is the kitty graphics protocol's OK to the query with this image number.
bool kitty_graphics_accepted(std::string_view report, std::uint32_t query_id);
// Whether a report is the terminal's colour of palette entry `index` ("ESC ] 4 ; index ; rgb:...").
bool palette_colour_report(std::string_view report, int index);
// The cell size in pixels of a "ESC [ 6 ; height ; width t" report, if it is one.
std::optional<CellPixels> cell_size_report(std::string_view report);

}  // namespace trevalo
