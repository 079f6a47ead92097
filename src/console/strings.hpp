// Small string helpers every library shares: runs of blanks, numbers as digits, ASCII letter case.
#pragma once

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace trevalo {

// `count` blanks; none for a count below one.
inline std::string spaces(int count) {
    return std::string(static_cast<std::size_t>(count > 0 ? count : 0), ' ');
}

// Appends the decimal digits of an integer, without a temporary string.
template <class Integer>
requires std::is_integral_v<Integer>
void append_number(std::string& out, Integer value) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, written.ptr);
}

// Whether a text is the decimal digits of a number, without leading zeros.
constexpr bool is_decimal_of(std::string_view text, std::size_t number) {
    std::size_t value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') {
            return false;
        }
        value = value * 10 + static_cast<std::size_t>(digit - '0');
    }
    return !text.empty() && (text.front() != '0' || text.size() == 1) && value == number;
}

// The small letter of an ASCII capital; every other byte unchanged, as DOS names compare.
constexpr char ascii_lower(char letter) {
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

inline std::string ascii_lower(std::string_view text) {
    std::string lowered(text);
    for (char& letter : lowered) {
        letter = ascii_lower(letter);
    }
    return lowered;
}

// Whether two texts are the same without regard to ASCII letter case.
constexpr bool same_ignoring_case(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) {
        return false;
    }
    for (std::size_t index = 0; index < left.size(); ++index) {
        if (ascii_lower(left[index]) != ascii_lower(right[index])) {
            return false;
        }
    }
    return true;
}

}  // namespace trevalo
