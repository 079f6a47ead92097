// The squadron catalogue: the twenty units' header and history pages, and the three note blocks.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "squadron/squadrons.hpp"

namespace trevalo {

// A history line leaves one blank of margin on either side inside the frame.
inline constexpr std::size_t history_line_width = 68;

// The row of a code, testing the rows in their order; an unknown code gets No.19's row.
const Squadron& find_squadron(std::string_view code);

// The unit whose code is the text, its letters compared without regard to case ("jg52" is "JG52",
// "1" is No.1 Squadron, never the menu's first entry); null for none.
const Squadron* find_unit_by_code(std::string_view code);

// The unit as its menu entry names it, without the number and with single spaces: "No.19 Squadron
// Spitfire mkI", "I./ZG52 Bf110C-2".
std::string unit_title(const Squadron& unit);

// The twenty units, in the order their codes are tested.
std::span<const Squadron> squadron_catalogue();

// The row a history page shows: the code's, when the code is one of the group's, else the
// group's first row's. A group number outside 1 to 4 falls back to find_squadron.
const Squadron& find_in_history_group(int history_group, std::string_view code);

// Clears, opens a boxed page with the unit's three header lines and a blank framed line. Returns
// with the box open, the cursor at column 1 of row 6 and 0 on 7 in force.
void draw_squadron_header_page(Console& console, std::string_view code);

// The header page and the twelve history lines of the code (the group's first code when the code
// is not in the group), the continue prompt, and a wait for a key that stays buffered; 7 on 0
// after.
Status show_squadron_history_page(Console& console, int history_group, std::string_view code);

// The note blocks, printed at the cursor as framed lines in the colours in force.
void print_flare_note(Console& console);
void print_flare_and_start_mode_note(Console& console);
void print_dive_siren_note(Console& console);

}  // namespace trevalo
