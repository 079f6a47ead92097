// The 80 x 25 text screen: cells of code page 437 glyphs with their colours, rows and columns
// from 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/colour.hpp"

namespace trevalo {

inline constexpr int screen_columns = 80;
inline constexpr int screen_rows = 25;
inline constexpr int window_last_row =
    24;  // the text window is rows 1 to 24; row 25 is never touched

struct Cell {
    std::uint8_t glyph = ' ';
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;  // 0 to 7: what the screen shows of a background number
    friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

// The cell a blank of the given colours leaves: backgrounds keep their low three bits, never blink.
constexpr Cell blank_cell(ColourPair colours) {
    return Cell{' ', static_cast<std::uint8_t>(colours.foreground & 0x0F),
                static_cast<std::uint8_t>(colours.background & 0x07)};
}

class TextScreen {
public:
    TextScreen() { reset(); }

    const Cell& at(int row, int column) const { return m_cells[index(row, column)]; }
    void put(int row, int column, std::uint8_t glyph, ColourPair colours);

    // Every cell of rows 1 to 24 becomes a blank in the colours; row 25 keeps its content.
    void clear_window(ColourPair colours);
    // Rows 2 to 24 move up one row; row 24 becomes blanks in the colours; row 25 is untouched.
    void scroll_window(ColourPair colours);
    // All 25 rows blank in 7 on 0, as a mode change leaves them.
    void reset();

    // The glyphs of one row as UTF-8 (tests and screenshots read screens this way).
    std::string row_text(int row) const;

private:
    static constexpr std::size_t index(int row, int column) {
        return static_cast<std::size_t>((row - 1) * screen_columns + (column - 1));
    }
    std::array<Cell, screen_columns * screen_rows> m_cells{};
};

}  // namespace trevalo
