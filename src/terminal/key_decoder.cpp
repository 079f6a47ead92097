// The terminal input decoder: control bytes, UTF-8 and escape sequences, byte after byte.
#include "terminal/key_decoder.hpp"

#include <charconv>

#include "console/cp437.hpp"

namespace trevalo {
namespace {

constexpr unsigned char escape_byte = 0x1B;
// Longer sequences are garbage, not keys: they are dropped rather than buffered without end.
constexpr std::size_t longest_control_sequence = 64;
constexpr std::size_t longest_string = 1 << 16;

bool is_string_introducer(unsigned char byte) {
    return byte == 'P' || byte == '_' || byte == ']' || byte == '^' || byte == 'X';
}

// The numbers of "1;22;333", in order; nullopt when something else is there.
std::optional<std::vector<int>> parse_numbers(std::string_view text) {
    std::vector<int> numbers;
    while (!text.empty()) {
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{}) {
            return std::nullopt;
        }
        numbers.push_back(value);
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (!text.empty()) {
            if (text.front() != ';') {
                return std::nullopt;
            }
            text.remove_prefix(1);
        }
    }
    return numbers;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
    for (const char byte : bytes) {
        feed_byte(static_cast<unsigned char>(byte));
    }
}

std::optional<KeyEvent> KeyDecoder::next_key() {
    if (m_keys.empty()) {
        return std::nullopt;
    }
    const KeyEvent key = m_keys.front();
    m_keys.pop_front();
    return key;
}

std::optional<std::string> KeyDecoder::next_report() {
    if (m_reports.empty()) {
        return std::nullopt;
    }
    std::string report = std::move(m_reports.front());
    m_reports.pop_front();
    return report;
}

void KeyDecoder::finish_pending() {
    switch (m_state) {
        case State::Ground:
            return;
        case State::Escape:
            push_key(escape_key);
            break;
        case State::ControlSequence:
        case State::LinuxFunction:
        case State::SingleShift:
        case State::Utf8:
            push_key(other_key);
            break;
        case State::Overlong:
        case State::String:
        case State::StringEscape:
            break;  // an answer cut short is of no use
    }
    m_state = State::Ground;
    m_sequence.clear();
}

void KeyDecoder::add_parameter_byte(unsigned char byte) {
    m_sequence += static_cast<char>(byte);
    if (m_sequence.size() > longest_control_sequence) {
        finish_sequence_as_key();
        m_state = State::Overlong;
    }
}

void KeyDecoder::interrupt_sequence(unsigned char byte) {
    finish_sequence_as_key();
    if (byte == escape_byte) {
        m_state = State::Escape;
    } else {
        feed_byte(byte);
    }
}

void KeyDecoder::finish_sequence_as_key() {
    push_key(other_key);
    m_state = State::Ground;
    m_sequence.clear();
}

void KeyDecoder::feed_byte(unsigned char byte) {
    const bool after_carriage_return = m_after_carriage_return;
    m_after_carriage_return = false;
    switch (m_state) {
        case State::Ground:
            // CR LF is one Enter, whether the two bytes come in one read or in two.
            if (byte != '\n' || !after_carriage_return) {
                ground(byte);
            }
            return;
        case State::Escape:
            after_escape(byte);
            return;
        case State::ControlSequence:
            in_control_sequence(byte);
            return;
        case State::LinuxFunction:
            finish_sequence_as_key();
            return;
        case State::Overlong:
            in_overlong_sequence(byte);
            return;
        case State::SingleShift:
            in_single_shift(byte);
            return;
        case State::String:
            in_string(byte);
            return;
        case State::StringEscape:
            after_string_escape(byte);
            return;
        case State::Utf8:
            in_utf8(byte);
            return;
    }
}

// The byte after an ESC: a sequence's introducer, or a key of its own. The program has no use for
// Alt combinations, so an ESC before anything else was the Escape key, and the key after it counts
// too: a fast typist's Escape followed by a letter loses neither.
void KeyDecoder::after_escape(unsigned char byte) {
    if (byte == '[' || byte == 'O' || is_string_introducer(byte)) {
        m_sequence.assign({static_cast<char>(escape_byte), static_cast<char>(byte)});
        m_state = State::String;
        if (byte == '[') {
            m_state = State::ControlSequence;
        } else if (byte == 'O') {
            m_state = State::SingleShift;
        }
        return;
    }
    push_key(escape_key);
    if (byte != escape_byte) {  // a second ESC may start a sequence, so it stays in Escape
        m_state = State::Ground;
        ground(byte);
    }
}

void KeyDecoder::in_control_sequence(unsigned char byte) {
    if (m_sequence.size() == 2 && byte == '[') {
        m_state = State::LinuxFunction;
    } else if (byte >= 0x20 && byte <= 0x3F) {
        add_parameter_byte(byte);
    } else if (byte >= 0x40 && byte <= 0x7E) {
        end_control_sequence(byte);
    } else {
        interrupt_sequence(byte);
    }
}

// A sequence too long to be a key is skipped to its final byte; a control byte or a character
// beyond ASCII that ends it is read afresh.
void KeyDecoder::in_overlong_sequence(unsigned char byte) {
    if (byte >= 0x20 && byte <= 0x3F) {
        return;
    }
    m_state = State::Ground;
    if (byte < 0x20 || byte > 0x7E) {
        feed_byte(byte);
    }
}

void KeyDecoder::in_single_shift(unsigned char byte) {
    if (byte >= 0x30 && byte <= 0x3F) {
        add_parameter_byte(byte);
    } else if (byte >= 0x40 && byte <= 0x7E) {
        finish_sequence_as_key();
    } else {
        interrupt_sequence(byte);
    }
}

void KeyDecoder::in_string(unsigned char byte) {
    if (byte == escape_byte) {
        m_state = State::StringEscape;
    } else if (byte == 0x07 && m_sequence[1] == ']') {
        m_sequence += static_cast<char>(byte);  // an operating system command may end with BEL
        end_report();
    } else if (m_sequence.size() < longest_string) {
        m_sequence += static_cast<char>(byte);
    }
}

void KeyDecoder::after_string_escape(unsigned char byte) {
    if (byte == '\\') {
        m_sequence += "\x1b\\";
        end_report();
        return;
    }
    // A new sequence cut the string short; the string is dropped.
    m_sequence.clear();
    m_state = State::Escape;
    feed_byte(byte);
}

void KeyDecoder::in_utf8(unsigned char byte) {
    if ((byte & 0xC0u) != 0x80u) {
        push_key(other_key);  // a character cut short
        m_state = State::Ground;
        feed_byte(byte);
        return;
    }
    m_code = (m_code << 6) | (byte & 0x3Fu);
    if (--m_continuations_left > 0) {
        return;
    }
    m_state = State::Ground;
    const bool valid =
        m_code >= m_lowest_code && m_code <= 0x10FFFF && (m_code < 0xD800 || m_code > 0xDFFF);
    const std::optional<std::uint8_t> glyph = valid ? glyph_for(m_code) : std::nullopt;
    push_key(glyph ? character_key(*glyph) : other_key);
}

void KeyDecoder::end_report() {
    m_reports.push_back(std::move(m_sequence));
    m_sequence.clear();
    m_state = State::Ground;
}

void KeyDecoder::ground(unsigned char byte) {
    switch (byte) {
        case '\r':
            push_key(enter_key);
            m_after_carriage_return = true;
            return;
        case '\n':
            push_key(enter_key);
            return;
        case escape_byte:
            m_state = State::Escape;
            return;
        case 0x03:
            push_key(break_key);
            return;
        case 0x08:
        case 0x7F:
            push_key(backspace_key);
            return;
        case '\t':
            push_key(character_key('\t'));
            return;
        default:
            break;
    }
    if (byte < 0x20) {
        push_key(other_key);
    } else if (byte < 0x80) {
        push_key(character_key(byte));
    } else {
        start_utf8(byte);
    }
}

void KeyDecoder::start_utf8(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) {
        m_code = byte & 0x1Fu;
        m_continuations_left = 1;
        m_lowest_code = 0x80;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        m_code = byte & 0x0Fu;
        m_continuations_left = 2;
        m_lowest_code = 0x800;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        m_code = byte & 0x07u;
        m_continuations_left = 3;
        m_lowest_code = 0x10000;
    } else {
        push_key(other_key);  // not a lead byte
        return;
    }
    m_state = State::Utf8;
}

// Answers to queries end in letters no key sequence uses (c, t, n, $y) or carry a private marker
// with R or u; everything else is a key.
void KeyDecoder::end_control_sequence(unsigned char final) {
    m_sequence += static_cast<char>(final);
    const std::string_view body(m_sequence.data() + 2, m_sequence.size() - 3);
    const bool private_marker =
        !body.empty() && (body.front() == '?' || body.front() == '>' || body.front() == '=');
    const bool report = final == 'c' || final == 't' || final == 'n' ||
                        (final == 'y' && !body.empty() && body.back() == '$') ||
                        (private_marker && (final == 'R' || final == 'u'));
    if (report) {
        end_report();
    } else {
        finish_sequence_as_key();
    }
}

std::optional<std::vector<int>> primary_device_attributes(std::string_view report) {
    if (report.size() < 4 || report.substr(0, 3) != "\x1b[?" || report.back() != 'c') {
        return std::nullopt;
    }
    return parse_numbers(report.substr(3, report.size() - 4));
}

bool kitty_graphics_accepted(std::string_view report, std::uint32_t query_id) {
    if (report.size() < 5 || report.substr(0, 3) != "\x1b_G" ||
        report.substr(report.size() - 2) != "\x1b\\") {
        return false;
    }
    const std::string_view body = report.substr(3, report.size() - 5);
    const std::size_t separator = body.find(';');
    if (separator == std::string_view::npos || body.substr(separator + 1) != "OK") {
        return false;
    }
    std::string_view keys = body.substr(0, separator);
    const std::string wanted = "i=" + std::to_string(query_id);
    while (!keys.empty()) {
        const std::size_t comma = keys.find(',');
        if (keys.substr(0, comma) == wanted) {
            return true;
        }
        keys = comma == std::string_view::npos ? std::string_view{} : keys.substr(comma + 1);
    }
    return false;
}

bool palette_colour_report(std::string_view report, int index) {
    const std::string prefix = "\x1b]4;" + std::to_string(index) + ";rgb:";
    return report.size() > prefix.size() && report.substr(0, prefix.size()) == prefix &&
           (report.back() == '\x07' || report.ends_with("\x1b\\"));
}

std::optional<CellPixels> cell_size_report(std::string_view report) {
    if (report.size() < 6 || report.substr(0, 4) != "\x1b[6;" || report.back() != 't') {
        return std::nullopt;
    }
    const auto numbers = parse_numbers(report.substr(4, report.size() - 5));
    if (!numbers || numbers->size() != 2 || (*numbers)[0] <= 0 || (*numbers)[1] <= 0) {
        return std::nullopt;
    }
    return CellPixels{(*numbers)[1], (*numbers)[0]};
}

}  // namespace trevalo
