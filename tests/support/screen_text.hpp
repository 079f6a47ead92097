// Reading the text screen in tests: a row as text without its trailing blanks.
#pragma once

#include <string>

#include "console/text_screen.hpp"

namespace trevalo::testing {

// A row of the screen with its trailing blanks removed.
inline std::string trimmed_row(const TextScreen& screen, int row) {
    std::string text = screen.row_text(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace trevalo::testing
