// Showing what a command printed on the console's screen, as if it had written there itself.
#pragma once

#include <string_view>

#include "console/console.hpp"

namespace trevalo {

// Prints a program's UTF-8 output at the console's cursor in the current colours: a line feed ends
// the line, a carriage return goes back to column 1, a tab moves on to the next column of eight,
// other control characters are dropped, and characters without a glyph show as "?".
void print_program_output(Console& console, std::string_view output);

}  // namespace trevalo
