// The questions put to a terminal at start (kitty graphics, cell size, the 256-colour palette,
// device attributes) and what its answers say, whenever they come.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "terminal/graphics_renderer.hpp"
#include "terminal/terminal_renderer.hpp"

namespace trevalo {

// The queries' bytes: the palette's entry 248 first when `palette` (a terminal with the 256-colour
// palette tells its colour), then the kitty graphics query, the cell size, and the primary device
// attributes last, which every terminal answers, and answers in order, so its answer is the last.
std::string start_queries(bool palette);

class TerminalAnswers {
public:
    // Reads one report the key decoder set apart; answers to other questions are left alone.
    void take(std::string_view report);

    // The device attributes came: every answer that was coming has come.
    bool complete() const { return m_complete; }
    // What the answers so far say pictures are drawn with: kitty when it accepted the query, sixel
    // when the device attributes name them, otherwise half blocks.
    PictureProtocol pictures() const;
    bool palette256() const { return m_palette256; }
    // The cell size in pixels, when the terminal told it.
    std::optional<CellPixels> cell() const { return m_cell; }

private:
    bool m_complete = false;
    bool m_kitty = false;
    bool m_sixel = false;
    bool m_palette256 = false;
    std::optional<CellPixels> m_cell;
};

}  // namespace trevalo
