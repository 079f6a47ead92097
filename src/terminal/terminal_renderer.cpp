// The terminal renderer: a shadow of what the terminal shows, and the cheapest bytes to change it.
#include "terminal/terminal_renderer.hpp"

#include <algorithm>

#include "console/cp437.hpp"
#include "console/strings.hpp"

namespace trevalo {
namespace {

constexpr char32_t upper_half_block = U'\u2580';
// Frames longer than this are wrapped in synchronized output, so terminals that know the mode show
// them whole instead of tearing half-drawn pages; others ignore it.
constexpr std::size_t synchronized_frame_bytes = 1024;
// Cell pixels assumed when the terminal does not say: the usual 1:2 shape of a cell.
constexpr int assumed_cell_width = 8;
constexpr int assumed_cell_height = 16;
// Longest stretch of unchanged cells rewritten instead of jumping over it.
constexpr int longest_rewritten_gap = 8;

constexpr std::array<Rgb8, 16> vga_text_palette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

int digit_count(int value) {
    int count = 1;
    for (; value >= 10; value /= 10) {
        ++count;
    }
    return count;
}

// A control sequence "ESC [ n <final>", leaving out n when it is 1 (the default).
void append_csi(std::string& out, int count, char final) {
    out += "\x1b[";
    if (count != 1) {
        append_number(out, count);
    }
    out += final;
}

void append_colour(std::string& out, const TerminalColour& colour, bool foreground) {
    switch (colour.kind) {
        case TerminalColour::Kind::Default:
            out += foreground ? "39" : "49";
            return;
        case TerminalColour::Kind::Standard:
            if (colour.value < 8) {
                append_number(out, (foreground ? 30 : 40) + colour.value);
            } else {
                append_number(out, (foreground ? 90 : 100) + (colour.value - 8));
            }
            return;
        case TerminalColour::Kind::Indexed:
            out += foreground ? "38;5;" : "48;5;";
            append_number(out, colour.value);
            return;
        case TerminalColour::Kind::Rgb:
            out += foreground ? "38;2;" : "48;2;";
            append_number(out, colour.rgb.red);
            out += ';';
            append_number(out, colour.rgb.green);
            out += ';';
            append_number(out, colour.rgb.blue);
            return;
    }
}

// Two cells look the same when their characters and backgrounds match; a blank shows no foreground.
bool looks_same(const TerminalCell& shown, const TerminalCell& wanted) {
    return shown.character == wanted.character && shown.background == wanted.background &&
           (wanted.character == U' ' || shown.foreground == wanted.foreground);
}

TerminalColour picture_colour(Rgb8 colour, ColourDepth depth) {
    if (depth == ColourDepth::TrueColour) {
        return TerminalColour{TerminalColour::Kind::Rgb, 0, colour};
    }
    return TerminalColour{TerminalColour::Kind::Indexed, nearest_xterm_colour(colour), {}};
}

void append_words(std::vector<std::string>& lines, std::string_view text, std::size_t width) {
    std::string line;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
        while (word.size() > width) {  // a word wider than the terminal is cut
            if (!line.empty()) {
                lines.push_back(std::move(line));
                line.clear();
            }
            lines.emplace_back(word.substr(0, width));
            word.remove_prefix(width);
        }
        if (word.empty()) {
            continue;
        }
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (!line.empty()) {
            line += ' ';
        }
        line += word;
    }
    if (!line.empty()) {
        lines.push_back(std::move(line));
    }
}

}  // namespace

Rgb8 vga_text_rgb(std::uint8_t vga) {
    return vga_text_palette[vga & 15u];
}

TerminalColour text_colour(std::uint8_t vga, ColourDepth depth) {
    switch (depth) {
        case ColourDepth::Standard:
            break;
        case ColourDepth::Palette256:
            return TerminalColour{
                TerminalColour::Kind::Indexed, nearest_xterm_colour(vga_text_rgb(vga)), {}};
        case ColourDepth::TrueColour:
            return TerminalColour{TerminalColour::Kind::Rgb, 0, vga_text_rgb(vga)};
    }
    return TerminalColour{TerminalColour::Kind::Standard, ansi_colour(vga & 15u), {}};
}

TerminalRenderer::TerminalRenderer(ColourDepth depth, PictureProtocol pictures,
                                   BackgroundErase erase)
    : m_depth(depth), m_pictures(pictures), m_erase(erase) {
    set_size(TerminalSize{});
}

void TerminalRenderer::set_size(TerminalSize size) {
    size.columns = std::max(1, size.columns);
    size.rows = std::max(1, size.rows);
    if (size == m_size && !m_shown.empty()) {
        return;
    }
    m_size = size;
    const auto cells = static_cast<std::size_t>(size.columns) * static_cast<std::size_t>(size.rows);
    m_shown.assign(cells, TerminalCell{});
    m_wanted.assign(cells, TerminalCell{});
    m_wanted_picture.reset();
    invalidate();
}

void TerminalRenderer::invalidate() {
    m_shown_known = false;
    m_image_shown.reset();
    m_cursor.reset();
    m_margin_row.reset();
    m_cursor_visible.reset();
}

std::string TerminalRenderer::release_sequence() const {
    return m_pictures == PictureProtocol::Kitty ? kitty_delete(kitty_image_id) : std::string{};
}

std::vector<std::string> TerminalRenderer::too_small_notice(TerminalSize size) {
    std::vector<std::string> lines;
    const auto width = static_cast<std::size_t>(std::max(1, size.columns));
    std::string now = "It is now ";
    append_number(now, size.columns);
    now += " x ";
    append_number(now, size.rows);
    now += '.';
    append_words(lines, "Please enlarge the terminal to at least 80 x 25 characters.", width);
    append_words(lines, now, width);
    return lines;
}

void TerminalRenderer::render(const ConsoleView& view, std::string& out) {
    const bool graphics = view.mode != DisplayMode::Text;
    if (graphics && m_pictures != PictureProtocol::HalfBlocks) {
        draw_image(view, out);
        return;
    }
    if (m_image_shown) {
        // Leaving a picture: take it away and paint the cells afresh over a cleared screen.
        if (m_pictures == PictureProtocol::Kitty) {
            out += kitty_delete(kitty_image_id);
        }
        m_image_shown.reset();
        m_shown_known = false;
    }

    std::optional<Position> cursor;
    if (graphics) {
        want_half_blocks(view);
    } else if (too_small()) {
        want_notice();
    } else {
        want_text(view);
        cursor = Position{view.cursor_row - 1, view.cursor_column - 1};
    }

    m_body.clear();
    m_jumped = false;
    if (!m_shown_known) {
        clear_terminal(m_body);
        m_jumped = true;
    }
    paint_changes(!graphics);
    const bool synchronized = m_body.size() > synchronized_frame_bytes;

    if (synchronized) {
        out += "\x1b[?2026h";
    }
    // The cursor is hidden while it jumps about the screen; a change written where the cursor
    // stands (an echo) only moves it on, as typing does.
    if (m_jumped && m_cursor_visible != false) {
        out += "\x1b[?25l";
        m_cursor_visible = false;
    }
    out += m_body;
    if (cursor) {
        move_to(*cursor, out);
        if (m_cursor_visible != true) {
            out += "\x1b[?25h";
            m_cursor_visible = true;
        }
    } else if (m_cursor_visible != false) {
        out += "\x1b[?25l";
        m_cursor_visible = false;
    }
    if (synchronized) {
        out += "\x1b[?2026l";
    }
}

void TerminalRenderer::want_text(const ConsoleView& view) {
    m_wanted_picture.reset();
    std::fill(m_wanted.begin(), m_wanted.end(), TerminalCell{});
    for (int row = 0; row < screen_rows; ++row) {
        for (int column = 0; column < screen_columns; ++column) {
            const Cell& cell = view.text.at(row + 1, column + 1);
            const char32_t character = cp437_glyphs[cell.glyph];
            m_wanted[cell_index(row, column)] = TerminalCell{
                character == 0 ? U' ' : character, text_colour(cell.foreground, m_depth),
                text_colour(cell.background & 7u, m_depth)};
        }
    }
}

void TerminalRenderer::want_notice() {
    m_wanted_picture.reset();
    std::fill(m_wanted.begin(), m_wanted.end(), TerminalCell{});
    const std::vector<std::string> lines = too_small_notice(m_size);
    const int top = std::max(0, (m_size.rows - static_cast<int>(lines.size())) / 2);
    for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) < m_size.rows; ++i) {
        const auto length = static_cast<int>(lines[i].size());
        const int left = std::max(0, (m_size.columns - length) / 2);
        for (int j = 0; j < length && left + j < m_size.columns; ++j) {
            m_wanted[cell_index(top + static_cast<int>(i), left + j)].character =
                static_cast<unsigned char>(lines[i][static_cast<std::size_t>(j)]);
        }
    }
}

void TerminalRenderer::want_half_blocks(const ConsoleView& view) {
    const PictureKey key{view.mode, view.vga.generation(), m_size};
    if (m_wanted_picture == key) {
        return;  // the picture has not changed since it was last sampled
    }
    std::fill(m_wanted.begin(), m_wanted.end(), TerminalCell{});
    const CellBox box = fit_picture(m_size.columns, m_size.rows, m_size.cell_width_pixels,
                                    m_size.cell_height_pixels);
    const std::vector<HalfBlock> frame = half_block_frame(view.vga, box.columns, box.rows);
    if (!frame.empty()) {
        for (int row = 0; row < box.rows; ++row) {
            for (int column = 0; column < box.columns; ++column) {
                const HalfBlock& block =
                    frame[static_cast<std::size_t>(row * box.columns + column)];
                const TerminalColour top = picture_colour(block.top, m_depth);
                const TerminalColour bottom = picture_colour(block.bottom, m_depth);
                m_wanted[cell_index(box.row + row, box.column + column)] =
                    top == bottom ? TerminalCell{U' ', top, bottom}
                                  : TerminalCell{upper_half_block, top, bottom};
            }
        }
    }
    m_wanted_picture = key;
}

void TerminalRenderer::draw_image(const ConsoleView& view, std::string& out) {
    const PictureKey key{view.mode, view.vga.generation(), m_size};
    if (m_image_shown == key) {
        if (m_cursor_visible != false) {
            out += "\x1b[?25l";
            m_cursor_visible = false;
        }
        return;
    }
    if (m_cursor_visible != false) {
        out += "\x1b[?25l";
        m_cursor_visible = false;
    }
    if (m_pictures == PictureProtocol::Kitty && m_image_shown) {
        out += kitty_delete(kitty_image_id);
    }
    clear_terminal(out);
    const int cell_width =
        m_size.cell_width_pixels > 0 ? m_size.cell_width_pixels : assumed_cell_width;
    const int cell_height =
        m_size.cell_height_pixels > 0 ? m_size.cell_height_pixels : assumed_cell_height;
    if (m_pictures == PictureProtocol::Kitty) {
        const CellBox box = fit_picture(m_size.columns, m_size.rows, cell_width, cell_height);
        move_to(Position{box.row, box.column}, out);
        out += encode_kitty(view.vga, kitty_image_id, box.columns, box.rows);
    } else {
        // A sixel image that reaches the last row scrolls the screen, so it keeps clear of it.
        const int rows = std::max(1, m_size.rows - 1);
        const CellBox box = fit_picture(m_size.columns, rows, cell_width, cell_height);
        const PixelSize pixels =
            fit_picture_pixels(box.columns * cell_width, box.rows * cell_height);
        move_to(Position{box.row, box.column}, out);
        const std::vector<std::uint8_t> indexes =
            scale_nearest(view.vga, pixels.width, pixels.height);
        out += encode_sixel(indexes, pixels.width, pixels.height, palette_rgb8(view.vga));
        m_cursor.reset();
        m_margin_row.reset();
    }
    // The cells under the picture are not what the shadow says: leaving it repaints everything.
    m_shown_known = false;
    m_image_shown = key;
}

void TerminalRenderer::clear_terminal(std::string& out) {
    out += "\x1b[m\x1b[2J";
    std::fill(m_shown.begin(), m_shown.end(), TerminalCell{});
    m_pen_foreground = TerminalColour{};
    m_pen_background = TerminalColour{};
    m_shown_known = true;
}

void TerminalRenderer::paint_changes(bool text) {
    if (m_erase == BackgroundErase::Kept || !text) {
        paint_in_reading_order();
        return;
    }
    // Without background erase every coloured blank is written out, and a page whose rows change
    // colour at the same columns (a box with a margin) would change colours twice a row. Painting
    // one background at a time over the whole screen saves those at the cost of cursor moves: both
    // orders are tried, and the shorter kept.
    PaintState start{m_shown,          m_body,           m_cursor, m_margin_row,
                     m_pen_foreground, m_pen_background, m_jumped};
    paint_in_reading_order();
    PaintState reading{m_shown,          m_body,           m_cursor, m_margin_row,
                       m_pen_foreground, m_pen_background, m_jumped};
    restore(std::move(start));
    paint_by_background();
    if (m_body.size() > reading.body.size()) {
        restore(std::move(reading));
    }
}

void TerminalRenderer::restore(PaintState state) {
    m_shown = std::move(state.shown);
    m_body = std::move(state.body);
    m_cursor = state.cursor;
    m_margin_row = state.margin_row;
    m_pen_foreground = state.pen_foreground;
    m_pen_background = state.pen_background;
    m_jumped = state.jumped;
}

void TerminalRenderer::paint_in_reading_order() {
    for (int row = 0; row < m_size.rows; ++row) {
        int column = 0;
        while (column < m_size.columns) {
            column = paint_from(row, column);
        }
    }
}

void TerminalRenderer::paint_by_background() {
    std::vector<TerminalColour> backgrounds;  // of the changed cells, in reading order
    for (std::size_t index = 0; index < m_wanted.size(); ++index) {
        const TerminalColour& background = m_wanted[index].background;
        if (!looks_same(m_shown[index], m_wanted[index]) &&
            std::find(backgrounds.begin(), backgrounds.end(), background) == backgrounds.end()) {
            backgrounds.push_back(background);
        }
    }
    for (const TerminalColour& background : backgrounds) {
        for (int row = 0; row < m_size.rows; ++row) {
            int column = 0;
            while (column < m_size.columns) {
                column = m_wanted[cell_index(row, column)].background == background
                             ? paint_from(row, column)
                             : column + 1;
            }
        }
    }
}

// Paints the cell at row and column if it changed (with the blanks after it, when one erase does
// them); returns the column to go on from.
int TerminalRenderer::paint_from(int row, int column) {
    const std::size_t index = cell_index(row, column);
    if (looks_same(m_shown[index], m_wanted[index])) {
        return column + 1;
    }
    move_to(Position{row, column}, m_body);
    if (m_wanted[index].character == U' ') {
        const int end = paint_blank_run(row, column);
        if (end > column) {
            return end;
        }
    }
    paint_cell(row, column);
    return column + 1;
}

// Blanks a run of blank cells of one background from the cursor with one erase, when that is
// shorter than writing them: to the end of the line, or a count of cells. Returns the column after
// the run, or the column itself when writing the blanks is cheaper. Erasing takes the current
// background only on terminals with background colour erase; elsewhere only blanks in the
// terminal's own background are erased.
int TerminalRenderer::paint_blank_run(int row, int column) {
    const TerminalColour background = m_wanted[cell_index(row, column)].background;
    if (m_erase == BackgroundErase::Lost && background != TerminalColour{}) {
        return column;
    }
    int end = column;
    while (end < m_size.columns) {
        const TerminalCell& cell = m_wanted[cell_index(row, end)];
        if (cell.character != U' ' || cell.background != background) {
            break;
        }
        ++end;
    }
    const int run = end - column;
    const bool to_line_end = end == m_size.columns;
    // An erase of n cells, and the jump over them that usually follows.
    const int erase_cost = to_line_end ? 3 : 2 * (3 + digit_count(run));
    if (run <= erase_cost) {
        return column;
    }
    set_pen(nullptr, background);
    if (to_line_end) {
        m_body += "\x1b[K";
    } else {
        m_body += "\x1b[";
        append_number(m_body, run);
        m_body += 'X';
    }
    for (int i = column; i < end; ++i) {
        m_shown[cell_index(row, i)] = TerminalCell{U' ', m_pen_foreground, background};
    }
    return end;
}

void TerminalRenderer::paint_cell(int row, int column) {
    const std::size_t index = cell_index(row, column);
    const TerminalCell& cell = m_wanted[index];
    set_pen(cell.character == U' ' ? nullptr : &cell.foreground, cell.background);
    append_utf8(m_body, cell.character);
    m_shown[index] = TerminalCell{cell.character, m_pen_foreground, cell.background};
    // With autowrap off the cursor stays on the last column; no guess is made about its column
    // there, but a carriage return takes it to the row's start whatever it is.
    if (column + 1 < m_size.columns) {
        m_cursor = Position{row, column + 1};
    } else {
        m_cursor.reset();
        m_margin_row = row;
    }
}

// The bytes of rewriting the unchanged cells from the cursor up to `column` of its row with the
// current colours, or -1 when they do not all show in them (or the stretch is too long).
int TerminalRenderer::gap_cost(Position from, int column) const {
    if (column - from.column > longest_rewritten_gap) {
        return -1;
    }
    int cost = 0;
    for (int i = from.column; i < column; ++i) {
        const TerminalCell& cell = m_shown[cell_index(from.row, i)];
        const bool in_pen = cell.background == m_pen_background &&
                            (cell.character == U' ' || cell.foreground == m_pen_foreground);
        if (!in_pen || !looks_same(cell, m_wanted[cell_index(from.row, i)])) {
            return -1;
        }
        const auto code = static_cast<std::uint32_t>(cell.character);
        cost += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    }
    return cost;
}

void TerminalRenderer::move_to(Position target, std::string& out) {
    if (m_cursor == target) {
        return;
    }
    std::string best = "\x1b[";
    if (target.row != 0 || target.column != 0) {
        append_number(best, target.row + 1);
        if (target.column != 0) {
            best += ';';
            append_number(best, target.column + 1);
        }
    }
    best += 'H';
    const auto consider = [&](std::string candidate) {
        if (candidate.size() < best.size()) {
            best = std::move(candidate);
        }
    };
    if (m_cursor) {
        const Position from = *m_cursor;
        if (target.row == from.row) {
            if (target.column == 0) {
                consider("\r");
            }
            std::string absolute;
            append_csi(absolute, target.column + 1, 'G');
            consider(std::move(absolute));
            std::string relative;
            if (target.column > from.column) {
                append_csi(relative, target.column - from.column, 'C');
                const int rewrite = gap_cost(from, target.column);
                if (rewrite >= 0 && static_cast<std::size_t>(rewrite) < relative.size() &&
                    static_cast<std::size_t>(rewrite) < best.size()) {
                    std::string gap;
                    for (int i = from.column; i < target.column; ++i) {
                        append_utf8(gap, m_shown[cell_index(from.row, i)].character);
                    }
                    best = std::move(gap);
                    relative.clear();
                }
            } else {
                append_csi(relative, from.column - target.column, 'D');
            }
            if (!relative.empty()) {
                consider(std::move(relative));
            }
        } else if (target.row > from.row) {
            // A line feed only moves down: the terminal is in raw output mode.
            if (target.row == from.row + 1 && target.column == 0) {
                consider("\r\n");
            } else if (target.row == from.row + 1 && target.column == from.column) {
                consider("\n");
            }
            if (target.column == from.column) {
                std::string down;
                append_csi(down, target.row - from.row, 'B');
                consider(std::move(down));
            }
        } else if (target.column == from.column) {
            std::string up;
            append_csi(up, from.row - target.row, 'A');
            consider(std::move(up));
        }
    } else if (m_margin_row && (target.row == *m_margin_row || target.row == *m_margin_row + 1)) {
        // From the start of this row or the next, whatever the column was.
        std::string from_start = target.row == *m_margin_row ? "\r" : "\r\n";
        if (target.column > 0) {
            append_csi(from_start, target.column, 'C');
        }
        consider(std::move(from_start));
    }
    out += best;
    m_cursor = target;
    m_margin_row.reset();
    m_jumped = true;
}

// Sets the colours for the next cells; a blank passes no foreground, since it shows none.
void TerminalRenderer::set_pen(const TerminalColour* foreground, const TerminalColour& background) {
    const bool foreground_changes = foreground != nullptr && *foreground != m_pen_foreground;
    const bool background_changes = background != m_pen_background;
    if (!foreground_changes && !background_changes) {
        return;
    }
    const TerminalColour default_colour{};
    if (background == default_colour && (foreground == nullptr || *foreground == default_colour)) {
        m_body += "\x1b[m";  // back to the terminal's own colours in one go
        m_pen_foreground = default_colour;
        m_pen_background = default_colour;
        return;
    }
    m_body += "\x1b[";
    if (foreground_changes) {
        append_colour(m_body, *foreground, true);
        m_pen_foreground = *foreground;
        if (background_changes) {
            m_body += ';';
        }
    }
    if (background_changes) {
        append_colour(m_body, background, false);
        m_pen_background = background;
    }
    m_body += 'm';
}

}  // namespace trevalo
