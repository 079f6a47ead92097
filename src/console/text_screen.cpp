// The text screen's cell operations: put, clear, scroll and reset.
#include "console/text_screen.hpp"

#include <algorithm>

#include "console/cp437.hpp"

namespace trevalo {

// The cell comes from blank_cell, so a placed glyph has its colours cut the same way a cleared
// cell's are: foreground to the low four bits, background to the low three. Row and column count
// from 1 and must lie within 1 to 25 and 1 to 80, because index() does no range check.
void TextScreen::put(int row, int column, std::uint8_t glyph, ColourPair colours) {
    Cell cell = blank_cell(colours);
    cell.glyph = glyph;
    m_cells[index(row, column)] = cell;
}

void TextScreen::clear_window(ColourPair colours) {
    // Rows are stored one after another, so rows 1 to 24 are the first 24 × 80 = 1920 cells. Row
    // 25 follows them and keeps its glyphs.
    std::fill_n(m_cells.begin(), window_last_row * screen_columns, blank_cell(colours));
}

void TextScreen::scroll_window(ColourPair colours) {
    const auto first = m_cells.begin();
    // Cells 80 to 1919 (rows 2 to 24) move down to cell 0. The target starts before the source,
    // which std::copy allows for overlapping ranges. Row 24 then starts at cell 23 × 80 = 1840.
    std::copy(first + screen_columns, first + window_last_row * screen_columns, first);
    std::fill_n(first + (window_last_row - 1) * screen_columns, screen_columns,
                blank_cell(colours));
}

void TextScreen::reset() {
    m_cells.fill(blank_cell(ColourPair{7, 0}));
}

std::string TextScreen::row_text(int row) const {
    std::string glyphs;
    for (int column = 1; column <= screen_columns; ++column) {
        glyphs.push_back(static_cast<char>(at(row, column).glyph));
    }
    return cp437_to_utf8(glyphs);
}

}  // namespace trevalo
