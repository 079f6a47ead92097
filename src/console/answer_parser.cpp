// The number and text grammars of line input, as the console's prompts have always read them.
#include "console/answer_parser.hpp"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace trevalo {
namespace {

// Only space, tab and newline count as blanks, so a carriage return after an answer is leftover
// text and makes the line Redo.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skip_blanks(std::string_view line, std::size_t position) {
    while (position < line.size() && is_blank(line[position])) {
        ++position;
    }
    return position;
}

int digit_value(char c) {
    if (is_digit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // 99 is above every radix scan_radix uses, so any non-digit ends its digit loop.
    return 99;
}

struct Scanned {
    NumberVerdict verdict = NumberVerdict::Accepted;
    double value = 0.0;
    // Index just past the last character the scan consumed; parse_number_answer requires only
    // blanks from here on.
    std::size_t end = 0;
};

// "&H" or "&O" and digits. Up to 16 bits read as a signed 16-bit integer, up to 32 bits as a signed
// 32-bit integer, as 16- and 32-bit integer constants are read; more is an overflow.
Scanned scan_radix(std::string_view line, std::size_t position) {
    Scanned scanned;
    // Without H or O after '&' the digits start right after it and read as octal, so "&17" is 15;
    // "&H" with no digits reads as 0.
    const char marker = position + 1 < line.size() ? line[position + 1] : '\0';
    int radix = 8;
    std::size_t digits_start = position + 1;
    if (marker == 'H' || marker == 'h') {
        radix = 16;
        digits_start = position + 2;
    } else if (marker == 'O' || marker == 'o') {
        digits_start = position + 2;
    }
    std::uint64_t value = 0;
    std::size_t end = digits_start;
    bool too_large = false;
    // A digit too large for the radix ends the scan, e.g. '8' in octal, leaving it as trailing
    // text for the caller's Redo check.
    while (end < line.size() && digit_value(line[end]) < radix) {
        value = value * static_cast<std::uint64_t>(radix) +
                static_cast<std::uint64_t>(digit_value(line[end]));
        // Clamping at 32 bits keeps value * 16 + 15 far below the 64-bit limit however many digits
        // follow; too_large, once set, stays set.
        if (value > 0xFFFFFFFFULL) {
            too_large = true;
            value = 0xFFFFFFFFULL;
        }
        ++end;
    }
    scanned.end = end;
    if (too_large) {
        scanned.verdict = NumberVerdict::Overflow;
    } else if (value <= 0xFFFF) {
        scanned.value = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    } else {
        scanned.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    return scanned;
}

// Optional sign, digits, optional point and digits, optional exponent (E or D, sign, digits).
Scanned scan_decimal(std::string_view line, std::size_t position) {
    // Characters are copied into text for strtod so a D exponent can be rewritten as 'e', which
    // strtod reads.
    std::string text;
    std::size_t end = position;
    if (end < line.size() && (line[end] == '+' || line[end] == '-')) {
        text.push_back(line[end++]);
    }
    bool digits = false;
    while (end < line.size() && is_digit(line[end])) {
        text.push_back(line[end++]);
        digits = true;
    }
    if (end < line.size() && line[end] == '.') {
        text.push_back(line[end++]);
        while (end < line.size() && is_digit(line[end])) {
            text.push_back(line[end++]);
            digits = true;
        }
    }
    if (!digits) {
        // A sign or point alone is no number: nothing read, the value is 0.
        return Scanned{NumberVerdict::Accepted, 0.0, end};
    }
    if (end < line.size() &&
        (line[end] == 'E' || line[end] == 'e' || line[end] == 'D' || line[end] == 'd')) {
        std::size_t exponent_end = end + 1;
        std::string exponent = "e";
        if (exponent_end < line.size() &&
            (line[exponent_end] == '+' || line[exponent_end] == '-')) {
            exponent.push_back(line[exponent_end++]);
        }
        bool exponent_digits = false;
        while (exponent_end < line.size() && is_digit(line[exponent_end])) {
            exponent.push_back(line[exponent_end++]);
            exponent_digits = true;
        }
        // A sign with no digits after the letter is consumed as well, so "1E+" also reads as 1.
        end = exponent_end;  // "1E" reads as 1: the letter belongs to the number
        if (exponent_digits) {
            text += exponent;
        }
    }
    errno = 0;
    const double value = std::strtod(text.c_str(), nullptr);
    // Overflow is judged against single precision: 1e39 fits a double but exceeds FLT_MAX, while a
    // tiny value such as 1e-60 just becomes 0.
    if (std::isinf(value) || std::fabs(value) > static_cast<double>(FLT_MAX)) {
        return Scanned{NumberVerdict::Overflow, 0.0, end};
    }
    return Scanned{NumberVerdict::Accepted, value, end};
}

}  // namespace

NumberAnswer parse_number_answer(std::string_view line) {
    const std::size_t start = skip_blanks(line, 0);
    // '&' after leading blanks picks radix scanning; any other start, letters included, goes to
    // scan_decimal, which then reads nothing.
    const Scanned scanned = start < line.size() && line[start] == '&' ? scan_radix(line, start)
                                                                      : scan_decimal(line, start);
    // Leftover text is checked before the overflow verdict, so "1e39x" is Redo, not Overflow.
    if (skip_blanks(line, scanned.end) != line.size()) {
        return NumberAnswer{NumberVerdict::Redo, 0.0F};
    }
    if (scanned.verdict == NumberVerdict::Overflow) {
        return NumberAnswer{NumberVerdict::Overflow, 0.0F};
    }
    // Narrowing to float rounds: 16777217 becomes 16777216.
    return NumberAnswer{NumberVerdict::Accepted, static_cast<float>(scanned.value)};
}

std::optional<std::string> parse_text_answer(std::string_view line) {
    const std::size_t start = skip_blanks(line, 0);
    std::string answer;
    std::size_t end = start;
    if (start < line.size() && line[start] == '"') {
        const std::size_t closing = line.find('"', start + 1);
        // A missing closing quote takes the rest of the line, blanks included, as the answer.
        const std::size_t stop = closing == std::string_view::npos ? line.size() : closing;
        answer = std::string(line.substr(start + 1, stop - start - 1));
        // Past a closing quote only blanks may follow; "\"a\" x" fails the check below.
        end = closing == std::string_view::npos ? line.size() : closing + 1;
    } else {
        // An unquoted answer stops at the first comma, which is left for the trailing check, so
        // any comma makes the line Redo.
        const std::size_t comma = line.find(',', start);
        end = comma == std::string_view::npos ? line.size() : comma;
        answer = std::string(line.substr(start, end - start));
        while (!answer.empty() && answer.back() == ' ') {
            answer.pop_back();  // trailing spaces go, trailing tabs stay
        }
    }
    if (skip_blanks(line, end) != line.size()) {
        return std::nullopt;
    }
    return answer;
}

}  // namespace trevalo
