// Renders screens of the program to PNG images for the README: the flows run on the headless front
// end with a recording shell, and each text screen is drawn with a small built-in 8 x 16 font.
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_flow.hpp"
#include "console/console.hpp"
#include "console/headless_frontend.hpp"
#include "squadron/allied_menu.hpp"
#include "squadron/axis_menu.hpp"
#include "support/recording_shell.hpp"
#include "terminal/terminal_renderer.hpp"

namespace trevalo {
namespace {

// Cells are 8 x 16 pixels. A 5-column design shifted one pixel right leaves two blank columns on
// the right. Each of the 8 design rows is doubled, so 8 x 2 fills the 16 pixel rows.
constexpr int cell_width = 8;
constexpr int cell_height = 16;
// Design rows are read as consecutive runs of this many characters, so every row string in the
// table must keep to exactly five columns.
constexpr int design_width = 5;
constexpr int design_rows = 8;  // seven rows above the baseline, one for descenders

// A glyph drawn on a 5 x 8 grid ('#' on, anything else off), seven rows tall when the eighth, for
// descenders, is left out. Each grid row becomes two pixel rows of the cell, each grid column one
// pixel column, one pixel in from the left.
struct DesignedGlyph {
    // The byte code the glyph is stored under in the 256-entry font, so it may be above 127 as
    // well as printable ASCII.
    std::uint8_t glyph;
    // Row-major grid characters, 35 long for seven rows or 40 long for eight. build_font reads the
    // row number as index / 5, so a length outside these would shift pixels or run past the
    // bitmap.
    std::string_view rows;
};

// clang-format off
constexpr std::array designed_glyphs = {
    DesignedGlyph{' ', "....." "....." "....." "....." "....." "....." "....."},
    DesignedGlyph{'!', "..#.." "..#.." "..#.." "..#.." "..#.." "....." "..#.."},
    DesignedGlyph{'"', ".#.#." ".#.#." ".#.#." "....." "....." "....." "....."},
    DesignedGlyph{'#', ".#.#." ".#.#." "#####" ".#.#." "#####" ".#.#." ".#.#."},
    DesignedGlyph{'$', "..#.." ".####" "#.#.." ".###." "..#.#" "####." "..#.."},
    DesignedGlyph{'%', "##..." "##..#" "...#." "..#.." ".#..." "#..##" "...##"},
    DesignedGlyph{'&', ".##.." "#..#." "#.#.." ".#..." "#.#.#" "#..#." ".##.#"},
    DesignedGlyph{'\'', "..#.." "..#.." ".#..." "....." "....." "....." "....."},
    DesignedGlyph{'(', "...#." "..#.." ".#..." ".#..." ".#..." "..#.." "...#."},
    DesignedGlyph{')', ".#..." "..#.." "...#." "...#." "...#." "..#.." ".#..."},
    DesignedGlyph{'*', "....." "..#.." "#.#.#" ".###." "#.#.#" "..#.." "....."},
    DesignedGlyph{'+', "....." "..#.." "..#.." "#####" "..#.." "..#.." "....."},
    DesignedGlyph{',', "....." "....." "....." "....." "....." ".##.." "..#.." ".#..."},
    DesignedGlyph{'-', "....." "....." "....." "#####" "....." "....." "....."},
    DesignedGlyph{'.', "....." "....." "....." "....." "....." ".##.." ".##.."},
    DesignedGlyph{'/', "....." "....#" "...#." "..#.." ".#..." "#...." "....."},
    DesignedGlyph{'0', ".###." "#...#" "#..##" "#.#.#" "##..#" "#...#" ".###."},
    DesignedGlyph{'1', "..#.." ".##.." "..#.." "..#.." "..#.." "..#.." ".###."},
    DesignedGlyph{'2', ".###." "#...#" "....#" "...#." "..#.." ".#..." "#####"},
    DesignedGlyph{'3', "#####" "...#." "..#.." "...#." "....#" "#...#" ".###."},
    DesignedGlyph{'4', "...#." "..##." ".#.#." "#..#." "#####" "...#." "...#."},
    DesignedGlyph{'5', "#####" "#...." "####." "....#" "....#" "#...#" ".###."},
    DesignedGlyph{'6', "..##." ".#..." "#...." "####." "#...#" "#...#" ".###."},
    DesignedGlyph{'7', "#####" "....#" "...#." "..#.." ".#..." ".#..." ".#..."},
    DesignedGlyph{'8', ".###." "#...#" "#...#" ".###." "#...#" "#...#" ".###."},
    DesignedGlyph{'9', ".###." "#...#" "#...#" ".####" "....#" "...#." ".##.."},
    DesignedGlyph{':', "....." ".##.." ".##.." "....." ".##.." ".##.." "....."},
    DesignedGlyph{';', "....." ".##.." ".##.." "....." ".##.." "..#.." ".#..."},
    DesignedGlyph{'<', "...#." "..#.." ".#..." "#...." ".#..." "..#.." "...#."},
    DesignedGlyph{'=', "....." "....." "#####" "....." "#####" "....." "....."},
    DesignedGlyph{'>', ".#..." "..#.." "...#." "....#" "...#." "..#.." ".#..."},
    DesignedGlyph{'?', ".###." "#...#" "....#" "...#." "..#.." "....." "..#.."},
    DesignedGlyph{'@', ".###." "#...#" "....#" ".##.#" "#.#.#" "#.#.#" ".###."},
    DesignedGlyph{'A', ".###." "#...#" "#...#" "#####" "#...#" "#...#" "#...#"},
    DesignedGlyph{'B', "####." "#...#" "#...#" "####." "#...#" "#...#" "####."},
    DesignedGlyph{'C', ".###." "#...#" "#...." "#...." "#...." "#...#" ".###."},
    DesignedGlyph{'D', "###.." "#..#." "#...#" "#...#" "#...#" "#..#." "###.."},
    DesignedGlyph{'E', "#####" "#...." "#...." "####." "#...." "#...." "#####"},
    DesignedGlyph{'F', "#####" "#...." "#...." "####." "#...." "#...." "#...."},
    DesignedGlyph{'G', ".###." "#...#" "#...." "#.###" "#...#" "#...#" ".####"},
    DesignedGlyph{'H', "#...#" "#...#" "#...#" "#####" "#...#" "#...#" "#...#"},
    DesignedGlyph{'I', ".###." "..#.." "..#.." "..#.." "..#.." "..#.." ".###."},
    DesignedGlyph{'J', "..###" "...#." "...#." "...#." "...#." "#..#." ".##.."},
    DesignedGlyph{'K', "#...#" "#..#." "#.#.." "##..." "#.#.." "#..#." "#...#"},
    DesignedGlyph{'L', "#...." "#...." "#...." "#...." "#...." "#...." "#####"},
    DesignedGlyph{'M', "#...#" "##.##" "#.#.#" "#.#.#" "#...#" "#...#" "#...#"},
    DesignedGlyph{'N', "#...#" "#...#" "##..#" "#.#.#" "#..##" "#...#" "#...#"},
    DesignedGlyph{'O', ".###." "#...#" "#...#" "#...#" "#...#" "#...#" ".###."},
    DesignedGlyph{'P', "####." "#...#" "#...#" "####." "#...." "#...." "#...."},
    DesignedGlyph{'Q', ".###." "#...#" "#...#" "#...#" "#.#.#" "#..#." ".##.#"},
    DesignedGlyph{'R', "####." "#...#" "#...#" "####." "#.#.." "#..#." "#...#"},
    DesignedGlyph{'S', ".####" "#...." "#...." ".###." "....#" "....#" "####."},
    DesignedGlyph{'T', "#####" "..#.." "..#.." "..#.." "..#.." "..#.." "..#.."},
    DesignedGlyph{'U', "#...#" "#...#" "#...#" "#...#" "#...#" "#...#" ".###."},
    DesignedGlyph{'V', "#...#" "#...#" "#...#" "#...#" "#...#" ".#.#." "..#.."},
    DesignedGlyph{'W', "#...#" "#...#" "#...#" "#.#.#" "#.#.#" "#.#.#" ".#.#."},
    DesignedGlyph{'X', "#...#" "#...#" ".#.#." "..#.." ".#.#." "#...#" "#...#"},
    DesignedGlyph{'Y', "#...#" "#...#" "#...#" ".#.#." "..#.." "..#.." "..#.."},
    DesignedGlyph{'Z', "#####" "....#" "...#." "..#.." ".#..." "#...." "#####"},
    DesignedGlyph{'[', ".###." ".#..." ".#..." ".#..." ".#..." ".#..." ".###."},
    DesignedGlyph{'\\', "....." "#...." ".#..." "..#.." "...#." "....#" "....."},
    DesignedGlyph{']', ".###." "...#." "...#." "...#." "...#." "...#." ".###."},
    DesignedGlyph{'^', "..#.." ".#.#." "#...#" "....." "....." "....." "....."},
    DesignedGlyph{'_', "....." "....." "....." "....." "....." "....." "#####"},
    DesignedGlyph{'`', ".#..." "..#.." "...#." "....." "....." "....." "....."},
    DesignedGlyph{'a', "....." "....." ".###." "....#" ".####" "#...#" ".####"},
    DesignedGlyph{'b', "#...." "#...." "#.##." "##..#" "#...#" "#...#" "####."},
    DesignedGlyph{'c', "....." "....." ".###." "#...." "#...." "#...#" ".###."},
    DesignedGlyph{'d', "....#" "....#" ".##.#" "#..##" "#...#" "#...#" ".####"},
    DesignedGlyph{'e', "....." "....." ".###." "#...#" "#####" "#...." ".###."},
    DesignedGlyph{'f', "..##." ".#..#" ".#..." "###.." ".#..." ".#..." ".#..."},
    DesignedGlyph{'g', "....." "....." ".####" "#...#" "#...#" ".####" "....#" ".###."},
    DesignedGlyph{'h', "#...." "#...." "#.##." "##..#" "#...#" "#...#" "#...#"},
    DesignedGlyph{'i', "..#.." "....." ".##.." "..#.." "..#.." "..#.." ".###."},
    DesignedGlyph{'j', "...#." "....." "..##." "...#." "...#." "...#." "#..#." ".##.."},
    DesignedGlyph{'k', "#...." "#...." "#..#." "#.#.." "##..." "#.#.." "#..#."},
    DesignedGlyph{'l', ".##.." "..#.." "..#.." "..#.." "..#.." "..#.." ".###."},
    DesignedGlyph{'m', "....." "....." "##.#." "#.#.#" "#.#.#" "#...#" "#...#"},
    DesignedGlyph{'n', "....." "....." "#.##." "##..#" "#...#" "#...#" "#...#"},
    DesignedGlyph{'o', "....." "....." ".###." "#...#" "#...#" "#...#" ".###."},
    DesignedGlyph{'p', "....." "....." "####." "#...#" "#...#" "####." "#...." "#...."},
    DesignedGlyph{'q', "....." "....." ".####" "#...#" "#...#" ".####" "....#" "....#"},
    DesignedGlyph{'r', "....." "....." "#.##." "##..#" "#...." "#...." "#...."},
    DesignedGlyph{'s', "....." "....." ".####" "#...." ".###." "....#" "####."},
    DesignedGlyph{'t', ".#..." ".#..." "###.." ".#..." ".#..." ".#..#" "..##."},
    DesignedGlyph{'u', "....." "....." "#...#" "#...#" "#...#" "#..##" ".##.#"},
    DesignedGlyph{'v', "....." "....." "#...#" "#...#" "#...#" ".#.#." "..#.."},
    DesignedGlyph{'w', "....." "....." "#...#" "#...#" "#.#.#" "#.#.#" ".#.#."},
    DesignedGlyph{'x', "....." "....." "#...#" ".#.#." "..#.." ".#.#." "#...#"},
    DesignedGlyph{'y', "....." "....." "#...#" "#...#" "#...#" ".####" "....#" ".###."},
    DesignedGlyph{'z', "....." "....." "#####" "...#." "..#.." ".#..." "#####"},
    DesignedGlyph{'{', "...#." "..#.." "..#.." ".#..." "..#.." "..#.." "...#."},
    DesignedGlyph{'|', "..#.." "..#.." "..#.." "..#.." "..#.." "..#.." "..#.."},
    DesignedGlyph{'}', ".#..." "..#.." "..#.." "...#." "..#.." "..#.." ".#..."},
    DesignedGlyph{'~', "....." "....." ".#..." "#.#.#" "...#." "....." "....."},
    DesignedGlyph{130, "...#." "..#.." ".###." "#...#" "#####" "#...." ".###."},  // é
};
// clang-format on

constexpr bool glyphs_are_designed_whole() {
    // Checked at compile time, so a mistyped glyph row stops the build rather than drawing a
    // skewed or overrunning glyph.
    for (const DesignedGlyph& glyph : designed_glyphs) {
        // Seven rows give 5 * 7 = 35 characters and eight rows give 5 * 8 = 40. Only these two
        // lengths pass, because a ninth row would index bitmap[16] in build_font.
        const std::size_t size = glyph.rows.size();
        if (size != static_cast<std::size_t>(design_width * (design_rows - 1)) &&
            size != static_cast<std::size_t>(design_width * design_rows)) {
            return false;
        }
    }
    return true;
}
static_assert(glyphs_are_designed_whole());

using GlyphBitmap = std::array<std::uint8_t, cell_height>;  // one byte per pixel row, bit 7 left

// The double lines of the box: columns 2 and 5, rows 6 and 9 of the cell, meeting at the corners
// so that borders join up from cell to cell.
GlyphBitmap box_glyph(std::uint8_t glyph) {
    // Starts all zero, so each helper below only ORs bits in and the cases can overlay several
    // strokes.
    GlyphBitmap bitmap{};
    // Sets one pixel column over an inclusive row range. Column 0 is bit 7 (0x80) and column 5 is
    // 0x80 >> 5 = 0x04.
    const auto vertical = [&](int column, int first_row, int last_row) {
        for (int row = first_row; row <= last_row; ++row) {
            bitmap[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80U >> column);
        }
    };
    // Sets an inclusive run of columns in one row. For example, columns 0 to 7 fill the whole
    // byte, 0xFF.
    const auto horizontal = [&](int row, int first_column, int last_column) {
        for (int column = first_column; column <= last_column; ++column) {
            bitmap[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80U >> column);
        }
    };
    switch (glyph) {
        case 0xBA:  // ║
            vertical(2, 0, 15);
            vertical(5, 0, 15);
            break;
        case 0xCD:  // ═
            horizontal(6, 0, 7);
            horizontal(9, 0, 7);
            break;
        case 0xC9:  // ╔
            // The outer line bends at column 2, row 6, and the inner line at column 5, row 9. Each
            // runs to the cell edge so it meets the neighbouring straight pieces at the same rows
            // and columns.
            horizontal(6, 2, 7);
            vertical(2, 6, 15);
            horizontal(9, 5, 7);
            vertical(5, 9, 15);
            break;
        case 0xBB:  // ╗
            horizontal(6, 0, 5);
            vertical(5, 6, 15);
            horizontal(9, 0, 2);
            vertical(2, 9, 15);
            break;
        case 0xC8:  // ╚
            vertical(2, 0, 9);
            horizontal(9, 2, 7);
            vertical(5, 0, 6);
            horizontal(6, 5, 7);
            break;
        case 0xBC:  // ╝
            vertical(5, 0, 9);
            horizontal(9, 0, 5);
            vertical(2, 0, 6);
            horizontal(6, 0, 2);
            break;
        default:  // a glyph the font lacks shows as an outlined box
            // An outline in rows 2 to 13 and columns 1 to 6. Every byte code not caught by a case
            // above gets it unless build_font later overwrites it with a designed glyph.
            horizontal(2, 1, 6);
            horizontal(13, 1, 6);
            vertical(1, 2, 13);
            vertical(6, 2, 13);
            break;
    }
    return bitmap;
}

// Fills all 256 codes first with box_glyph's output, then lays the designed glyphs over them. A
// designed glyph therefore always wins for its code, and every other code keeps a border piece or
// the outline.
std::array<GlyphBitmap, 256> build_font() {
    std::array<GlyphBitmap, 256> font{};
    for (int glyph = 0; glyph < 256; ++glyph) {
        font[static_cast<std::size_t>(glyph)] = box_glyph(static_cast<std::uint8_t>(glyph));
    }
    for (const DesignedGlyph& designed : designed_glyphs) {
        GlyphBitmap bitmap{};
        // For example, index 7 in a row string gives row 7 / 5 = 1 and column 2. Its bit is 0x80
        // >> 3 = 0x10, set in bitmap rows 2 and 3.
        for (std::size_t index = 0; index < designed.rows.size(); ++index) {
            // Only '#' draws a pixel, so '.' and any other character leave it off.
            if (designed.rows[index] != '#') {
                continue;
            }
            const auto row = index / design_width;
            const auto column = static_cast<int>(index % design_width);
            // The + 1 is the one-pixel left margin, which keeps the 5-wide design in bits 6 to 2.
            const auto bit = static_cast<std::uint8_t>(0x80U >> (column + 1));
            bitmap[2 * row] |= bit;
            bitmap[2 * row + 1] |= bit;
        }
        // The whole bitmap is replaced rather than ORed, so nothing of the default outline stays
        // under a designed glyph.
        font[designed.glyph] = bitmap;
    }
    return font;
}

// Draws the 80 x 25 cells, each pixel scale x scale, and writes an RGB PNG. Returns an error text.
std::string write_screen_png(const TextScreen& screen, const std::filesystem::path& path,
                             int scale) {
    // A function-local static, so the font is built once, on the first call, and shared by every
    // later screenshot.
    static const std::array<GlyphBitmap, 256> font = build_font();
    // Image size follows the screen grid times the cell size times scale. With scale 2 each cell
    // becomes 16 x 32 pixels.
    const int width = screen_columns * cell_width * scale;
    const int height = screen_rows * cell_height * scale;
    // Three bytes per pixel with no row padding, matching the zero row stride given to libpng
    // below.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 3));
    // Rows and columns are counted from 1 here, as screen.at takes them. The pixel offsets below
    // subtract 1 to start at 0.
    for (int row = 1; row <= screen_rows; ++row) {
        for (int column = 1; column <= screen_columns; ++column) {
            const Cell& cell = screen.at(row, column);
            const GlyphBitmap& bitmap = font[cell.glyph];
            for (int y = 0; y < cell_height * scale; ++y) {
                // Dividing by scale repeats each bitmap row scale times. At scale 3, y = 47 reads
                // row 15.
                const std::uint8_t bits = bitmap[static_cast<std::size_t>(y / scale)];
                for (int x = 0; x < cell_width * scale; ++x) {
                    // x / scale picks the font column. At scale 2, x = 5 reads column 2, bit 0x20.
                    const bool on = (bits & (0x80U >> (x / scale))) != 0;
                    // Through the terminal's own palette, so the pictures show its colours.
                    const Rgb8 colour = vga_text_rgb(static_cast<std::uint8_t>(
                        on ? cell.foreground & 0x0F : cell.background & 0x07));
                    // For example, at scale 2 in column 3 with x = 5: pixel_x = 2 * 16 + 5 = 37.
                    const int pixel_x = (column - 1) * cell_width * scale + x;
                    const int pixel_y = (row - 1) * cell_height * scale + y;
                    const auto offset = static_cast<std::size_t>(pixel_y * width + pixel_x) * 3;
                    pixels[offset] = colour.red;
                    pixels[offset + 1] = colour.green;
                    pixels[offset + 2] = colour.blue;
                }
            }
        }
    }
    // The simplified libpng writer needs a zeroed png_image with version set before use. format
    // RGB tells it three bytes per pixel.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // Arguments are path, 0 for no 16-to-8-bit conversion, the buffer, 0 for a packed row stride,
    // and no colour map. libpng returns 0 on failure and leaves the reason in image.message.
    if (png_image_write_to_file(&image, path.string().c_str(), 0, pixels.data(), 0, nullptr) == 0) {
        return image.message;
    }
    // An empty string is the success signal that main tests for.
    return {};
}

// One screenshot: the keys typed, and the flow run until the keyboard runs dry at the screen.
struct Shot {
    // Joined to the output directory as the PNG's name.
    std::string_view file_name;
    // Only printed after a successful write, to say what the file shows.
    std::string_view what;
    // Runs before the flow, queueing the keys on the shot's own keyboard, so the flow reads them
    // as if typed.
    std::function<void(HeadlessFrontend&)> type_keys;
    // The flow to run. Its Status is discarded because each run is stopped by the keys running
    // out, not by finishing.
    std::function<Status(Console&, Shell&)> flow;
};

Status allied_menu(Console& console, Shell& shell) {
    // The launch callback does nothing and returns a default Status, so a chosen variant starts no
    // operation during a screenshot.
    return run_allied_squadron_menu(console, shell, [](LaunchVariant) -> Status { return {}; });
}

}  // namespace
}  // namespace trevalo

int main(int argc, char** argv) {
    using namespace trevalo;
    // A usage error returns 2, and 1 is kept for a PNG that could not be written.
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY [SCALE]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path output = std::filesystem::absolute(argv[1]);
    // atoi yields 0 for text that is not a number, which the range check then rejects with the
    // same message.
    const int scale = argc == 3 ? std::atoi(argv[2]) : 1;
    if (scale < 1 || scale > 4) {
        std::fprintf(stderr, "the scale is 1 to 4\n");
        return 2;
    }
    // Creates missing parents as well. This overload throws if the directory cannot be made.
    std::filesystem::create_directories(output);
    // The flows look for the intro picture in the working directory: an empty one of their own
    // makes every screenshot the same wherever the tool is started.
    const std::filesystem::path started_in = std::filesystem::current_path();
    std::filesystem::path empty_directory;
    // create_directory returns false when the name already exists. The loop then draws another
    // random number until it gets a directory that did not exist, so it never reuses another run's
    // files.
    for (std::random_device random;;) {
        empty_directory = std::filesystem::temp_directory_path() /
                          ("trevalo-screenshots-" + std::to_string(random()));
        if (std::filesystem::create_directory(empty_directory)) {
            break;
        }
    }
    // Switched after the output path was made absolute, so relative output paths still point where
    // the user meant.
    std::filesystem::current_path(empty_directory);

    // Two presses move past the two intro pages before the main menu is reached.
    const auto leave_intro = [](HeadlessFrontend& keyboard) {
        keyboard.press(other_key);  // the picture
        keyboard.press(other_key);  // the quotations page
    };
    // Each shot differs only in its keys and flow. The last three reuse allied_menu and stop at
    // successive screens as more keys are queued.
    const std::array<Shot, 4> shots = {{
        {"main-menu.png", "the main menu", leave_intro,
         [](Console& console, Shell& shell) { return run_main_flow(console, shell); }},
        {"allied-menu.png", "the Allied squadron menu", [](HeadlessFrontend&) {}, allied_menu},
        {"squadron-history.png", "No.19 Squadron's history page",
         [](HeadlessFrontend& keyboard) { keyboard.type("1\n"); }, allied_menu},
        // The set-up's timed screens pass on their own; the run stops at the phase prompt.
        {"phase-page.png", "the operation phase page",
         [](HeadlessFrontend& keyboard) {
             // Chooses entry 1 to reach the history page. The extra key then moves past it.
             keyboard.type("1\n");
             keyboard.press(other_key);
         },
         allied_menu},
    }};
    int status = 0;
    for (const Shot& shot : shots) {
        // A fresh keyboard, console and shell per shot, so keys or screen contents never carry
        // over from one screenshot to the next.
        HeadlessFrontend keyboard;
        Console console(keyboard);
        testing::RecordingShell shell;
        shot.type_keys(keyboard);
        (void)shot.flow(console, shell);  // ends where the keyboard runs dry
        const std::filesystem::path file = output / shot.file_name;
        // The screen is captured as it stands when the flow returned, so it is whatever the last
        // queued key led to.
        if (const std::string error = write_screen_png(console.text_screen(), file, scale);
            !error.empty()) {
            std::fprintf(stderr, "%s: %s\n", file.string().c_str(), error.c_str());
            status = 1;
            // A failed file is reported, and the remaining shots still run. Only the exit status
            // remembers the failure.
            continue;
        }
        std::printf("%s: %s\n", file.string().c_str(), std::string(shot.what).c_str());
    }
    // Leaves the temporary directory before removing it, since it should not be the working
    // directory while being deleted.
    std::filesystem::current_path(started_in);
    std::error_code ignored;
    // The error_code overload never throws, so a failed cleanup does not change the exit status.
    std::filesystem::remove_all(empty_directory, ignored);
    return status;
}
