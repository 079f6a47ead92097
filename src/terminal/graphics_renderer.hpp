// Pictures of the VGA screen for terminals: scaling, half-block cells, sixel and kitty images.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/vga_screen.hpp"

namespace trevalo {

// A colour of 8 bits per component, as terminals take it.
struct Rgb8 {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend constexpr bool operator==(const Rgb8&, const Rgb8&) = default;
};

// A colour register's 6-bit components widened to 8 bits, so that 63 becomes 255.
constexpr Rgb8 to_rgb8(Rgb6 colour) {
    const auto widen = [](std::uint8_t value) {
        return static_cast<std::uint8_t>((value << 2) | (value >> 4));
    };
    return Rgb8{widen(colour.red), widen(colour.green), widen(colour.blue)};
}

// The screen's 256 colour registers as 8-bit colours.
std::array<Rgb8, 256> palette_rgb8(const VgaScreen& screen);

// The xterm 256-colour palette from index 16 on: a 6 x 6 x 6 cube and a ramp of 24 greys.
Rgb8 xterm_colour(std::uint8_t index);
// The index (16 to 255) of the cube colour or grey nearest to a colour.
std::uint8_t nearest_xterm_colour(Rgb8 colour);

// A rectangle of terminal cells, counted from 0.
struct CellBox {
    int column = 0;
    int row = 0;
    int columns = 0;
    int rows = 0;
    friend constexpr bool operator==(const CellBox&, const CellBox&) = default;
};

// The largest box of whole cells, centred in an area of cells, that shows a picture at the 4:3
// shape of a VGA display. Cells are cell_width x cell_height pixels (only their ratio matters).
CellBox fit_picture(int columns, int rows, int cell_width, int cell_height);

// The size of a terminal cell in pixels, 0 x 0 when not known.
struct CellPixels {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const CellPixels&, const CellPixels&) = default;
};
// The cell size a window's pixel size gives, its height never more than the true one, so that a
// picture sized from it never reaches further down than the rows it was given. A window that is
// not a whole number of rows (a border, a part of a row after a resize) gives a height somewhat
// smaller.
CellPixels cell_pixels_from_window(int columns, int rows, int width_pixels, int height_pixels);

// The largest width x height in pixels with the 4:3 shape that fits in an area of pixels.
struct PixelSize {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const PixelSize&, const PixelSize&) = default;
};
PixelSize fit_picture_pixels(int width, int height);

// The screen scaled to width x height pixels, each the average of the screen pixels it covers.
std::vector<Rgb8> scale_averaged(const VgaScreen& screen, int width, int height);
// The screen scaled to width x height pixels, each the colour index of the screen pixel nearest it.
std::vector<std::uint8_t> scale_nearest(const VgaScreen& screen, int width, int height);

// One terminal cell of a half-block picture: the upper half block shows `top` in its foreground
// and `bottom` in its background.
struct HalfBlock {
    Rgb8 top;
    Rgb8 bottom;
    friend constexpr bool operator==(const HalfBlock&, const HalfBlock&) = default;
};
// The screen as columns x rows half-block cells, row after row (two picture rows per cell).
std::vector<HalfBlock> half_block_frame(const VgaScreen& screen, int columns, int rows);

// A sixel image (DCS ... ST) of colour indexes, with the colour registers it uses.
std::string encode_sixel(std::span<const std::uint8_t> indexes, int width, int height,
                         const std::array<Rgb8, 256>& palette);

// The kitty graphics commands that send the screen's picture, compressed with zlib, as image
// `image_id` and show it stretched over columns x rows cells from the cursor, leaving the cursor
// where it was.
std::string encode_kitty(const VgaScreen& screen, std::uint32_t image_id, int columns, int rows);
// The kitty command that deletes image `image_id` with its placements.
std::string kitty_delete(std::uint32_t image_id);

// Standard base64 with padding, as the kitty protocol carries pixel data.
std::string encode_base64(std::span<const std::uint8_t> bytes);

}  // namespace trevalo
