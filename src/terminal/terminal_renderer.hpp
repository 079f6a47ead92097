// Turns what the console shows into the bytes that make a terminal show it, sending only changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/frontend.hpp"
#include "terminal/graphics_renderer.hpp"

namespace trevalo {

// How many colours the terminal shows. With the 16 standard colours text takes the terminal's own
// theme, pictures the xterm 256 colours; with 256 colours both take the entries of the fixed 6 x 6
// x 6 cube and grey ramp nearest to the VGA colours, the same on every theme; with true colour both
// show the exact VGA colours.
enum class ColourDepth : std::uint8_t {
    Standard,
    Palette256,
    TrueColour,
};

// Whether erasing cells (erase in line, erase characters) fills them with the current background,
// as most terminals do; where it does not (GNU screen by default), coloured blanks are written as
// spaces instead.
enum class BackgroundErase : std::uint8_t {
    Kept,
    Lost,
};

// How the graphics modes' pictures reach the terminal.
enum class PictureProtocol : std::uint8_t {
    HalfBlocks,  // "▀" cells with two colours each: works everywhere
    Kitty,       // the kitty graphics protocol
    Sixel,       // DEC sixel images
};

struct TerminalSize {
    int columns = screen_columns;
    int rows = screen_rows;
    int cell_width_pixels = 0;  // 0 when the terminal does not say
    int cell_height_pixels = 0;
    friend constexpr bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// A colour as a terminal is told it with SGR.
struct TerminalColour {
    enum class Kind : std::uint8_t {
        Default,   // the terminal's own colour
        Standard,  // one of the 16 standard colours; value is the ANSI number 0 to 15
        Indexed,   // one of 256; value is the index
        Rgb,       // 24-bit
    };
    Kind kind = Kind::Default;
    std::uint8_t value = 0;
    Rgb8 rgb{};
    friend constexpr bool operator==(const TerminalColour&, const TerminalColour&) = default;
};

struct TerminalCell {
    char32_t character = U' ';
    TerminalColour foreground{};
    TerminalColour background{};
    friend constexpr bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

// The ANSI colour number that shows a VGA text colour: VGA orders blue-green-red, ANSI
// red-green-blue.
constexpr std::uint8_t ansi_colour(std::uint8_t vga) {
    constexpr std::uint8_t order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return static_cast<std::uint8_t>((vga & 8u) | order[vga & 7u]);
}

// The colour a VGA text colour number shows as on a terminal of the given depth.
TerminalColour text_colour(std::uint8_t vga, ColourDepth depth);
// The standard VGA text palette.
Rgb8 vga_text_rgb(std::uint8_t vga);

// The kitty image number the renderer uses for the graphics screen.
inline constexpr std::uint32_t kitty_image_id = 31;

class TerminalRenderer {
public:
    explicit TerminalRenderer(ColourDepth depth = ColourDepth::Standard,
                              PictureProtocol pictures = PictureProtocol::HalfBlocks,
                              BackgroundErase erase = BackgroundErase::Kept);

    ColourDepth depth() const { return m_depth; }
    PictureProtocol pictures() const { return m_pictures; }
    const TerminalSize& size() const { return m_size; }
    // A new size repaints everything on the next frame.
    void set_size(TerminalSize size);
    // The terminal's content is unknown (it was used by another program, or just taken over): the
    // next frame clears it and paints everything.
    void invalidate();

    // Appends the bytes that bring the terminal from what it shows to what the view shows. The
    // terminal must be in raw output mode (a line feed only moves down) with autowrap off.
    void render(const ConsoleView& view, std::string& out);

    // What must be sent before the terminal is handed back, so no picture stays on it.
    std::string release_sequence() const;

    // The text screen needs 80 x 25 cells; a smaller terminal shows a notice instead.
    bool too_small() const { return m_size.columns < screen_columns || m_size.rows < screen_rows; }
    // The notice a terminal too small for the text screen shows, one line per entry.
    static std::vector<std::string> too_small_notice(TerminalSize size);

private:
    struct Position {
        int row = 0;  // counted from 0
        int column = 0;
        friend constexpr bool operator==(const Position&, const Position&) = default;
    };
    // What a picture was drawn from, so it is drawn again only when this changes.
    struct PictureKey {
        DisplayMode mode = DisplayMode::Text;
        std::uint64_t generation = 0;
        TerminalSize size{};
        friend constexpr bool operator==(const PictureKey&, const PictureKey&) = default;
    };

    void want_text(const ConsoleView& view);
    void want_notice();
    void want_half_blocks(const ConsoleView& view);
    void draw_image(const ConsoleView& view, std::string& out);
    // What painting changes, so that two ways of painting a frame can be tried.
    struct PaintState {
        std::vector<TerminalCell> shown;
        std::string body;
        std::optional<Position> cursor;
        std::optional<int> margin_row;
        TerminalColour pen_foreground;
        TerminalColour pen_background;
        bool jumped = false;
    };
    void paint_changes(bool text);
    void restore(PaintState state);
    void paint_in_reading_order();
    void paint_by_background();
    int paint_from(int row, int column);
    int paint_blank_run(int row, int column);
    void paint_cell(int row, int column);
    void move_to(Position target, std::string& out);
    void set_pen(const TerminalColour* foreground, const TerminalColour& background);
    void clear_terminal(std::string& out);
    std::size_t cell_index(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_size.columns) +
               static_cast<std::size_t>(column);
    }
    int gap_cost(Position from, int column) const;

    ColourDepth m_depth;
    PictureProtocol m_pictures;
    BackgroundErase m_erase;
    TerminalSize m_size{};
    std::vector<TerminalCell> m_shown;   // what the terminal shows, when m_shown_known
    std::vector<TerminalCell> m_wanted;  // what the frame being built must show
    bool m_shown_known = false;
    std::optional<PictureKey> m_wanted_picture;  // what m_wanted holds, when a half-block picture
    std::optional<PictureKey> m_image_shown;     // the kitty or sixel image on the terminal
    std::optional<Position> m_cursor;            // where the terminal's cursor is, if known
    std::optional<int> m_margin_row;  // the row of a cursor left on the last column, if unknown
    std::optional<bool> m_cursor_visible;
    TerminalColour m_pen_foreground{};
    TerminalColour m_pen_background{};
    std::string m_body;     // the changes of the frame being built
    bool m_jumped = false;  // the frame moves the cursor elsewhere than where the changes leave it
};

}  // namespace trevalo
