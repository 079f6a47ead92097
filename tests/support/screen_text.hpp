// Reading the text screen in tests: a row as text without its trailing blanks.
#pragma once

#include <string>
#include <string_view>

#include "console/text_screen.hpp"

namespace trevalo::testing {

// A text without its trailing blanks, as a screen row shows it once trimmed.
inline std::string without_trailing_blanks(std::string_view text) {
    std::string trimmed(text);
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    return trimmed;
}

// A row of the screen with its trailing blanks removed.
inline std::string trimmed_row(const TextScreen& screen, int row) {
    return without_trailing_blanks(screen.row_text(row));
}

}  // namespace trevalo::testing
