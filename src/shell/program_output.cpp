// Turning captured program output into console printing.
#include "shell/program_output.hpp"

#include "console/cp437.hpp"

namespace trevalo {
namespace {

// Decodes the output one UTF-8 character at a time. Line ends, carriage returns and tabs move the
// cursor, other control characters are skipped, and the rest print as a glyph or '?'.
constexpr int tab_width = 8;

}  // namespace

void print_program_output(Console& console, std::string_view output) {
    for (std::size_t index = 0; index < output.size();) {
        const char32_t character = decode_utf8(output, index);
        if (character == U'\n') {
            console.end_line();
        } else if (character == U'\r') {
            console.set_cursor_column(1);
        } else if (character == U'\t') {
            // Prints at least one space, then stops at a column of the form 8n+1 or past the last
            // screen column.
            do {
                console.print_glyph(' ');
            } while (console.cursor_column() <= screen_columns &&
                     (console.cursor_column() - 1) % tab_width != 0);
        } else if (character < 0x20 || character == 0x7F) {
            continue;
        } else {
            console.print_glyph(glyph_for(character).value_or('?'));
        }
    }
}

}  // namespace trevalo
