// Tests of the terminal renderer: its output is fed to a real terminal emulator (libvterm), whose
// screen must show the console exactly, and the bytes it takes are checked where they matter.
#include "terminal/terminal_renderer.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "console/boxed_page.hpp"
#include "console/console.hpp"
#include "console/cp437.hpp"
#include "console/headless_frontend.hpp"
#include "support/virtual_terminal.hpp"

namespace trevalo {
namespace {

using testing::SeenColour;
using testing::VirtualTerminal;

SeenColour expected_colour(std::uint8_t vga, ColourDepth depth) {
    switch (depth) {
        case ColourDepth::Standard:
            break;
        case ColourDepth::Palette256:
            return SeenColour::indexed(nearest_xterm_colour(vga_text_rgb(vga)));
        case ColourDepth::TrueColour: {
            const Rgb8 rgb = vga_text_rgb(vga);
            return SeenColour{false, -1, rgb.red, rgb.green, rgb.blue};
        }
    }
    return SeenColour::indexed(ansi_colour(vga));
}

// The bytes as a terminal without background colour erase takes them: every erase (of the screen,
// to the line's end, of n characters) fills with the terminal's own background, whatever the pen.
// Saving and restoring the cursor around the erase keeps the pen for what follows.
std::string as_without_background_erase(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes.substr(i, 2) == "\x1b[") {
            std::size_t end = i + 2;
            while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') {
                ++end;
            }
            if (end < bytes.size() &&
                (bytes[end] == 'K' || bytes[end] == 'X' || bytes[end] == 'J')) {
                out +=
                    "\x1b"
                    "7\x1b[49m";
                out += bytes.substr(i, end + 1 - i);
                out +=
                    "\x1b"
                    "8";
                i = end + 1;
                continue;
            }
        }
        out += bytes[i];
        ++i;
    }
    return out;
}

// Every cell of the console's text screen shows at the top left of the terminal with its glyph and
// colours (a blank's foreground cannot be seen, so it is not compared), and the cursor where the
// console's is.
void expect_shows_console(const VirtualTerminal& terminal, const Console& console,
                          ColourDepth depth) {
    int wrong = 0;
    for (int row = 1; row <= screen_rows; ++row) {
        for (int column = 1; column <= screen_columns && wrong < 5; ++column) {
            const Cell& cell = console.text_screen().at(row, column);
            const testing::SeenCell seen = terminal.cell(row, column);
            const std::string glyph = cp437_to_utf8(std::string(1, static_cast<char>(cell.glyph)));
            const bool same =
                seen.text == glyph && seen.background == expected_colour(cell.background, depth) &&
                (glyph == " " || seen.foreground == expected_colour(cell.foreground, depth));
            if (!same) {
                ++wrong;
                ADD_FAILURE() << "cell " << row << "," << column << ": shows '" << seen.text << "' "
                              << describe(seen.foreground) << " on " << describe(seen.background)
                              << ", the console has '" << glyph << "' " << int{cell.foreground}
                              << " on " << int{cell.background};
            }
        }
    }
    EXPECT_TRUE(terminal.cursor_visible());
    EXPECT_EQ(terminal.cursor_row(), console.view().cursor_row);
    EXPECT_EQ(terminal.cursor_column(), console.view().cursor_column);
}

// A console, a renderer and the terminal emulator its output goes to.
class RendererTest {
public:
    RendererTest(ColourDepth depth, int rows, int columns,
                 PictureProtocol pictures = PictureProtocol::HalfBlocks,
                 BackgroundErase erase = BackgroundErase::Kept)
        : renderer(depth, pictures, erase), terminal(rows, columns), m_erase(erase) {
        renderer.set_size(TerminalSize{columns, rows, 0, 0});
        terminal.write("\x1b[?7l");  // autowrap off, as the terminal front end sets it
    }
    std::string render() {
        std::string out;
        renderer.render(console.view(), out);
        terminal.write(m_erase == BackgroundErase::Kept ? out : as_without_background_erase(out));
        return out;
    }

    HeadlessFrontend frontend;
    Console console{frontend};
    TerminalRenderer renderer;
    VirtualTerminal terminal;

private:
    BackgroundErase m_erase;
};

// clang-format off
constexpr std::array sample_page = {
    top_border(),
    framed_text(28, " Main Menu ",                  title_colours),
    blank_framed(),
    framed_text(16, "1. Play Open KOV Daytime Mode"),
    framed("Use the elements in the addon to create your own day missions", 4),
    bottom_border(),
};
// clang-format on
static_assert(all_fit(sample_page));

void draw_sample_page(Console& console) {
    console.set_colours(quotation_colours);
    console.clear_screen();
    console.set_colours(frame_colours);
    draw_page_lines(console, sample_page);
    console.set_colours(prompt_colours);
    console.print(" Choose KOV Trevalo mode >>  ");
}

struct Step {
    const char* name;
    std::function<void(Console&)> change;
};

// clang-format off
const std::vector<Step> steps = {
    {"page with a prompt",  draw_sample_page},
    {"typed answer",        [](Console& c) { c.print("5"); }},
    {"answer rubbed out",   [](Console& c) { c.set_cursor_column(c.cursor_column() - 1); c.print(" ");
                                              c.set_cursor_column(c.cursor_column() - 1); }},
    {"message and prompt",  [](Console& c) { c.end_line(); c.set_colours(plain_colours);
                                              c.print_line("Choose 1-4"); c.set_colours(prompt_colours);
                                              c.print(" Choose KOV Trevalo mode >>  "); }},
    {"scrolled window",     [](Console& c) { for (int i = 0; i < 30; ++i) { c.print_line("line \xe2\x96\x88"); } }},
    {"pending wrap",        [](Console& c) { c.print(std::string(80, 'w')); }},
    {"cleared in 15 on 9",  [](Console& c) { c.set_colours(quotation_colours); c.clear_screen(); }},
    {"every glyph",         [](Console& c) { for (int g = 0; g < 256; ++g) { c.set_colours({static_cast<std::uint8_t>(g % 16), static_cast<std::uint8_t>(g / 16)}); c.print_glyph(static_cast<std::uint8_t>(g)); } }},
    {"picture then text",   [](Console& c) { c.select_mode(DisplayMode::Vga12h); c.select_mode(DisplayMode::Text); c.print("back"); }},
};
// clang-format on

TEST(TerminalRenderer, TerminalShowsTheConsoleAfterEveryChange) {
    struct Setup {
        ColourDepth depth;
        int rows;
        int columns;
        BackgroundErase erase = BackgroundErase::Kept;
    };
    for (const Setup setup :
         {Setup{ColourDepth::Standard, 25, 80}, Setup{ColourDepth::TrueColour, 25, 80},
          Setup{ColourDepth::Palette256, 25, 80}, Setup{ColourDepth::Standard, 30, 100},
          Setup{ColourDepth::Standard, 25, 80, BackgroundErase::Lost},
          Setup{ColourDepth::Palette256, 30, 100, BackgroundErase::Lost}}) {
        SCOPED_TRACE(testing::describe(expected_colour(1, setup.depth)) + " blue, " +
                     std::to_string(setup.columns) + " columns" +
                     (setup.erase == BackgroundErase::Lost ? ", no background erase" : ""));
        RendererTest test(setup.depth, setup.rows, setup.columns, PictureProtocol::HalfBlocks,
                          setup.erase);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.change(test.console);
            if (test.console.mode() != DisplayMode::Text) {
                continue;
            }
            // The picture step presents through the headless front end; show that frame too.
            test.render();
            expect_shows_console(test.terminal, test.console, setup.depth);
            // Outside the 80 x 25 cells the terminal keeps its own colours.
            if (setup.columns > screen_columns) {
                EXPECT_EQ(test.terminal.cell(1, 81).background, SeenColour::terminal_default());
                EXPECT_EQ(test.terminal.cell(26, 1).background, SeenColour::terminal_default());
            }
        }
    }
}

TEST(TerminalRenderer, AnUnchangedScreenSendsNothing) {
    RendererTest test(ColourDepth::Standard, 25, 80);
    draw_sample_page(test.console);
    EXPECT_FALSE(test.render().empty());
    EXPECT_EQ(test.render(), "");
}

TEST(TerminalRenderer, EchoOfATypedCharacterWritesOnlyThatCell) {
    for (const ColourDepth depth : {ColourDepth::Standard, ColourDepth::TrueColour}) {
        RendererTest test(depth, 25, 80);
        draw_sample_page(test.console);
        const std::string page = test.render();
        test.console.print("4");
        const std::string echo = test.render();
        EXPECT_LE(echo.size(), 32u) << "echo: " << ::testing::PrintToString(echo);
        EXPECT_NE(echo.find('4'), std::string::npos);
        EXPECT_EQ(echo.find("\x1b[2J"), std::string::npos);
        expect_shows_console(test.terminal, test.console, depth);
        // The page itself needs few bytes beyond its text.
        EXPECT_LE(page.size(), 3000u);
    }
}

TEST(TerminalRenderer, LastCellOfTheTerminalNeverScrollsIt) {
    for (const bool autowrap : {false, true}) {
        SCOPED_TRACE(autowrap ? "autowrap on" : "autowrap off");
        TextScreen screen;
        screen.put(1, 1, 'A', plain_colours);
        screen.put(25, 79, 'Y', plain_colours);
        screen.put(25, 80, 'Z', plain_colours);
        const VgaScreen vga;
        TerminalRenderer renderer;
        VirtualTerminal terminal(25, 80);
        if (autowrap) {
            terminal.write("\x1b[?7h");
        }
        std::string out;
        renderer.render(ConsoleView{DisplayMode::Text, screen, vga, 1, 2}, out);
        screen.put(24, 80, 'X', plain_colours);
        renderer.render(ConsoleView{DisplayMode::Text, screen, vga, 1, 2}, out);
        terminal.write(out);
        EXPECT_EQ(terminal.cell(1, 1).text, "A");
        EXPECT_EQ(terminal.cell(24, 80).text, "X");
        EXPECT_EQ(terminal.cell(25, 79).text, "Y");
        EXPECT_EQ(terminal.cell(25, 80).text, "Z");
        EXPECT_EQ(terminal.cursor_row(), 1);
        EXPECT_EQ(terminal.cursor_column(), 2);
    }
}

TEST(TerminalRenderer, TooSmallTerminalShowsANoticeUntilResized) {
    RendererTest test(ColourDepth::Standard, 20, 60);
    test.renderer.set_size(TerminalSize{60, 20, 0, 0});
    draw_sample_page(test.console);
    test.render();
    EXPECT_FALSE(test.terminal.cursor_visible());
    const std::string screen = test.terminal.screen_text();
    EXPECT_NE(screen.find("Please enlarge the terminal"), std::string::npos) << screen;
    EXPECT_NE(screen.find("It is now 60 x 20."), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Main Menu"), std::string::npos);
    // The notice is centred: its first line starts as far from the left as its end from the right.
    for (int row = 1; row <= 20; ++row) {
        const std::string text = test.terminal.row_text(row);
        const std::size_t first = text.find_first_not_of(' ');
        if (first != std::string::npos) {
            const std::size_t last = text.find_last_not_of(' ');
            EXPECT_LE(first > 59 - last ? first - (59 - last) : (59 - last) - first, 1u) << text;
        }
    }

    test.terminal.resize(25, 80);
    test.renderer.set_size(TerminalSize{80, 25, 0, 0});
    test.render();
    expect_shows_console(test.terminal, test.console, ColourDepth::Standard);
    EXPECT_EQ(TerminalRenderer::too_small_notice(TerminalSize{12, 5, 0, 0}).front(), "Please");
}

// A 12h picture: the left half red, the right half blue.
void draw_two_halves(Console& console) {
    console.select_mode(DisplayMode::Vga12h);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            console.vga_screen().plot(x, y, x < 320 ? 4 : 1);
        }
    }
}

TEST(TerminalRenderer, PictureInHalfBlocksFitsTheTerminal) {
    struct Case {
        ColourDepth depth;
        SeenColour red;
        SeenColour blue;
    };
    for (const Case& test_case :
         {Case{ColourDepth::TrueColour, SeenColour::rgb(0xAA0000), SeenColour::rgb(0x0000AA)},
          Case{ColourDepth::Standard, SeenColour::indexed(124), SeenColour::indexed(19)}}) {
        RendererTest test(test_case.depth, 30, 100);
        draw_two_halves(test.console);
        test.render();
        EXPECT_FALSE(test.terminal.cursor_visible());
        // 4:3 in cells of 1:2 on 100 x 30 cells: 80 columns, centred.
        EXPECT_EQ(test.terminal.cell(1, 10).background, SeenColour::terminal_default());
        EXPECT_EQ(test.terminal.cell(1, 11).background, test_case.red);
        EXPECT_EQ(test.terminal.cell(30, 50).background, test_case.red);
        EXPECT_EQ(test.terminal.cell(30, 51).background, test_case.blue);
        EXPECT_EQ(test.terminal.cell(15, 90).background, test_case.blue);
        EXPECT_EQ(test.terminal.cell(15, 91).background, SeenColour::terminal_default());

        EXPECT_EQ(test.render(), "") << "an unchanged picture is not sent again";

        // The upper half of the first cell's pixels changed: only that cell is sent again.
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                test.console.vga_screen().plot(x, y, 15);
            }
        }
        const std::string update = test.render();
        EXPECT_FALSE(update.empty());
        EXPECT_LT(update.size(), 80u);
        EXPECT_EQ(test.terminal.cell(1, 11).text, "\u2580");

        test.console.select_mode(DisplayMode::Text);
        test.console.print("text again");
        test.render();
        expect_shows_console(test.terminal, test.console, test_case.depth);
        EXPECT_EQ(test.terminal.cell(1, 90).background, SeenColour::terminal_default());
    }
}

TEST(TerminalRenderer, PictureWithKittyGraphics) {
    RendererTest test(ColourDepth::TrueColour, 30, 100, PictureProtocol::Kitty);
    draw_two_halves(test.console);
    const std::string picture = test.render();
    EXPECT_NE(picture.find("\x1b_Ga=T,f=24,o=z,q=2,C=1,s=640,v=480,i=31,c=80,r=30,"),
              std::string::npos);
    EXPECT_FALSE(test.terminal.cursor_visible());
    EXPECT_EQ(test.render(), "");

    test.console.select_mode(DisplayMode::Text);
    test.console.print("text again");
    const std::string text = test.render();
    EXPECT_EQ(text.rfind(kitty_delete(kitty_image_id), 0), 0u) << "the picture is deleted first";
    EXPECT_NE(text.find("\x1b[2J"), std::string::npos);
    expect_shows_console(test.terminal, test.console, ColourDepth::TrueColour);
    EXPECT_EQ(test.renderer.release_sequence(), kitty_delete(kitty_image_id));
}

// The sixel image keeps the picture's shape and stays above the last row, whose cell height the
// renderer is given exactly or, from a window that is not whole cells, taken low.
TEST(TerminalRenderer, PictureAsSixelsKeepsItsShapeAndClearOfTheLastRow) {
    struct Case {
        int columns, rows;
        int window_width, window_height;  // pixels; 0 when the cell size is given as it is
        int cell_width, cell_height;      // the true cell size
    };
    // clang-format off
    const Case cases[] = {
        {100, 30, 0,   0,   10, 20},
        {70,  19, 634, 365, 9,  18},   // xterm after a resize: a border and a part row
        {80,  25, 724, 452, 9,  17},
        {80,  25, 722, 423, 9,  16},
    };
    // clang-format on
    for (const Case& test_case : cases) {
        SCOPED_TRACE(std::to_string(test_case.columns) + " x " + std::to_string(test_case.rows));
        RendererTest test(ColourDepth::TrueColour, test_case.rows, test_case.columns,
                          PictureProtocol::Sixel);
        const CellPixels cell =
            test_case.window_width == 0
                ? CellPixels{test_case.cell_width, test_case.cell_height}
                : cell_pixels_from_window(test_case.columns, test_case.rows, test_case.window_width,
                                          test_case.window_height);
        test.renderer.set_size(
            TerminalSize{test_case.columns, test_case.rows, cell.width, cell.height});
        draw_two_halves(test.console);
        const std::string picture = test.render();
        const std::size_t start = picture.find("\x1bPq\"1;1;");
        ASSERT_NE(start, std::string::npos);
        int width = 0;
        int height = 0;
        ASSERT_EQ(std::sscanf(picture.c_str() + start + 8, "%d;%d", &width, &height), 2);
        EXPECT_LE(height, (test_case.rows - 1) * test_case.cell_height);
        EXPECT_GE(height, (test_case.rows - 1) * test_case.cell_height * 8 / 10);
        EXPECT_LE(width, test_case.columns * test_case.cell_width);
        EXPECT_NEAR(width * 3, height * 4, 4);
        EXPECT_EQ(test.render(), "");
        EXPECT_EQ(test.renderer.release_sequence(), "");

        if (!test.renderer.too_small()) {
            test.console.select_mode(DisplayMode::Text);
            test.console.print("text again");
            test.render();
            expect_shows_console(test.terminal, test.console, ColourDepth::TrueColour);
        }
    }
}

TEST(TerminalRenderer, InvalidateRepaintsEverything) {
    RendererTest test(ColourDepth::Standard, 25, 80);
    draw_sample_page(test.console);
    test.render();
    test.terminal.write("\x1b[m\x1b[2Jgarbage from another program");
    test.renderer.invalidate();
    const std::string again = test.render();
    EXPECT_NE(again.find("\x1b[2J"), std::string::npos);
    expect_shows_console(test.terminal, test.console, ColourDepth::Standard);
}

// The fixed 256-colour entries nearest to the VGA text colours: greys take the grey ramp, the rest
// the cube, so that colour 7 is #A8A8A8 as on VGA and not a theme's near-white.
TEST(TerminalRenderer, VgaTextColoursTakeTheirNearest256ColourEntries) {
    // clang-format off
    constexpr std::array<std::uint8_t, 16> index = {
        16,  // black       #000000
        19,  // blue        #0000AF
        34,  // green       #00AF00
        37,  // cyan        #00AFAF
        124, // red         #AF0000
        127, // magenta     #AF00AF
        130, // brown       #AF5F00
        248, // light grey  #A8A8A8
        240, // dark grey   #585858
        63,  // light blue  #5F5FFF
        83,  // light green #5FFF5F
        87,  // light cyan  #5FFFFF
        203, // light red   #FF5F5F
        207, // pink        #FF5FFF
        227, // yellow      #FFFF5F
        231, // white       #FFFFFF
    };
    // clang-format on
    for (std::uint8_t vga = 0; vga < 16; ++vga) {
        const TerminalColour colour = text_colour(vga, ColourDepth::Palette256);
        EXPECT_EQ(colour.kind, TerminalColour::Kind::Indexed) << int{vga};
        EXPECT_EQ(int{colour.value}, int{index[vga]}) << "VGA colour " << int{vga};
    }
}

TEST(TerminalRenderer, ColourNumbersMapFromVgaToAnsiOrder) {
    constexpr std::array<std::uint8_t, 16> ansi = {0, 4,  2,  6,  1, 5,  3,  7,
                                                   8, 12, 10, 14, 9, 13, 11, 15};
    for (std::uint8_t vga = 0; vga < 16; ++vga) {
        EXPECT_EQ(ansi_colour(vga), ansi[vga]) << int{vga};
    }
    EXPECT_EQ(vga_text_rgb(6), (Rgb8{0xAA, 0x55, 0x00}));
    EXPECT_EQ(vga_text_rgb(9), (Rgb8{0x55, 0x55, 0xFF}));
}

}  // namespace
}  // namespace trevalo
