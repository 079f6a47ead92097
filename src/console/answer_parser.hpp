// The grammars of typed answers: a number (decimal, &H hex, &O octal) or a text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trevalo {

enum class NumberVerdict : std::uint8_t {
    Accepted,  // value holds the number
    Redo,      // something follows the number: "Redo from start"
    Overflow,  // too large for single precision: "Overflow", then "Redo from start"
};

struct NumberAnswer {
    NumberVerdict verdict = NumberVerdict::Accepted;
    float value = 0.0F;
};

// Reads a line as a single-precision number; a line with no number in it reads as 0.
NumberAnswer parse_number_answer(std::string_view line);

// Reads a line as a text answer; nullopt when something follows it ("Redo from start").
std::optional<std::string> parse_text_answer(std::string_view line);

}  // namespace trevalo
