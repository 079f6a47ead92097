// Tests of the picture encodings: colours, fitting, scaling, half blocks, sixel, kitty, base64.
#include "terminal/graphics_renderer.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string_view>

namespace trevalo {
namespace {

TEST(GraphicsColours, SixBitComponentsWidenToEightBits) {
    EXPECT_EQ(to_rgb8(Rgb6{0, 21, 42}), (Rgb8{0, 85, 170}));
    EXPECT_EQ(to_rgb8(Rgb6{63, 1, 32}), (Rgb8{255, 4, 130}));
}

TEST(GraphicsColours, NearestOfThe256Colours) {
    struct Case {
        Rgb8 colour;
        std::uint8_t index;
    };
    // clang-format off
    const Case cases[] = {
        {{0, 0, 0},       16},   // cube black
        {{255, 255, 255}, 231},  // cube white
        {{255, 0, 0},     196},
        {{0, 0, 170},     19},   // VGA blue: blue level 175
        {{170, 85, 0},    130},  // VGA brown: 175, 95, 0
        {{128, 128, 128}, 244},  // grey ramp 8 + 10 * 12
        {{85, 85, 85},    240},  // VGA dark grey is nearer to grey 88 than to cube 95
        {{47, 47, 47},    236},
    };
    // clang-format on
    for (const Case& test : cases) {
        EXPECT_EQ(nearest_xterm_colour(test.colour), test.index)
            << int{test.colour.red} << "," << int{test.colour.green} << ","
            << int{test.colour.blue};
    }
    EXPECT_EQ(xterm_colour(16), (Rgb8{0, 0, 0}));
    EXPECT_EQ(xterm_colour(196), (Rgb8{255, 0, 0}));
    EXPECT_EQ(xterm_colour(232), (Rgb8{8, 8, 8}));
    EXPECT_EQ(xterm_colour(255), (Rgb8{238, 238, 238}));
}

TEST(GraphicsFit, PictureBoxKeepsTheDisplayShape) {
    struct Case {
        int columns, rows, cell_width, cell_height;
        CellBox box;
    };
    // clang-format off
    const Case cases[] = {
        {80,  25, 1, 2,  {6, 0, 67, 25}},    // wide: full height, centred
        {100, 30, 8, 16, {10, 0, 80, 30}},
        {40,  60, 1, 2,  {0, 22, 40, 15}},   // tall: full width, centred
        {80,  25, 0, 0,  {6, 0, 67, 25}},    // unknown cell size: 1:2 assumed
        {1,   1,  1, 2,  {0, 0, 1, 1}},
        {0,   10, 1, 2,  {0, 0, 0, 0}},
    };
    // clang-format on
    for (const Case& test : cases) {
        EXPECT_EQ(fit_picture(test.columns, test.rows, test.cell_width, test.cell_height), test.box)
            << test.columns << " x " << test.rows;
    }
    EXPECT_EQ(fit_picture_pixels(800, 480), (PixelSize{640, 480}));
    EXPECT_EQ(fit_picture_pixels(640, 600), (PixelSize{640, 480}));
    EXPECT_EQ(fit_picture_pixels(0, 600), (PixelSize{}));
}

TEST(GraphicsFit, CellHeightFromTheWindowNeverExceedsTheTrueOne) {
    struct Case {
        int columns, rows, width_pixels, height_pixels;
        CellPixels cell;
    };
    // clang-format off
    const Case cases[] = {
        {80, 25, 640, 400, {8, 16}},   // whole cells: exact
        {70, 19, 634, 365, {9, 18}},   // xterm after a resize: 9 x 18 cells, a border, a part row
        {70, 19, 630, 342, {9, 18}},
        {80, 25, 0,   0,   {0, 0}},    // the terminal does not say
        {80, 25, 40,  10,  {0, 0}},    // less than a pixel a cell
        {0,  25, 640, 400, {0, 0}},
    };
    // clang-format on
    for (const Case& test : cases) {
        EXPECT_EQ(
            cell_pixels_from_window(test.columns, test.rows, test.width_pixels, test.height_pixels),
            test.cell)
            << test.columns << " x " << test.rows << " in " << test.width_pixels << " x "
            << test.height_pixels;
    }
    // Cells of every usual height, with a border or a part cell of up to a cell and a row more
    // (a count of rows that divides it exactly cannot be told from whole cells).
    for (int height = 8; height <= 40; ++height) {
        for (int rows = 2; rows <= 60; ++rows) {
            for (int extra = 1; extra <= height + rows; ++extra) {
                if (extra % rows == 0) {
                    continue;
                }
                const CellPixels cell =
                    cell_pixels_from_window(80, rows, 80 * 8, rows * height + extra);
                ASSERT_LE(cell.height, height) << rows << " rows of " << height << " + " << extra;
                ASSERT_GE(cell.height, height - 1 - height / rows);
            }
        }
    }
}

// A mode 12h screen whose pixels come from a function of x and y.
VgaScreen screen_of(DisplayMode mode, std::uint8_t (*paint)(int x, int y)) {
    VgaScreen screen;
    screen.set_mode(mode);
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            screen.plot(x, y, paint(x, y));
        }
    }
    return screen;
}

TEST(GraphicsScaling, AveragingMixesTheCoveredPixels) {
    // A checkerboard of white (15) and black (0) becomes mid grey at half size.
    const VgaScreen screen = screen_of(
        DisplayMode::Vga12h, [](int x, int y) -> std::uint8_t { return (x + y) % 2 ? 15 : 0; });
    const std::vector<Rgb8> half = scale_averaged(screen, 320, 240);
    ASSERT_EQ(half.size(), 320u * 240u);
    EXPECT_EQ(half.front(), (Rgb8{128, 128, 128}));
    EXPECT_EQ(half.back(), (Rgb8{128, 128, 128}));
    // Left half red (4), right half blue (1): each side keeps its exact colour.
    const VgaScreen halves =
        screen_of(DisplayMode::Vga12h, [](int x, int) -> std::uint8_t { return x < 320 ? 4 : 1; });
    const std::vector<Rgb8> small = scale_averaged(halves, 4, 3);
    EXPECT_EQ(small[0], (Rgb8{170, 0, 0}));
    EXPECT_EQ(small[3], (Rgb8{0, 0, 170}));
    // Growing a 320 x 200 screen repeats pixels.
    const VgaScreen low =
        screen_of(DisplayMode::Vga13h, [](int x, int) -> std::uint8_t { return x == 0 ? 15 : 0; });
    const std::vector<Rgb8> big = scale_averaged(low, 640, 400);
    EXPECT_EQ(big[0], (Rgb8{255, 255, 255}));
    EXPECT_EQ(big[1], (Rgb8{255, 255, 255}));
    EXPECT_EQ(big[2], (Rgb8{0, 0, 0}));
    EXPECT_TRUE(scale_averaged(low, 0, 10).empty());
}

TEST(GraphicsScaling, NearestKeepsColourIndexes) {
    const VgaScreen stripes = screen_of(DisplayMode::Vga12h, [](int x, int) -> std::uint8_t {
        return static_cast<std::uint8_t>(x / 160 % 16);
    });
    const std::vector<std::uint8_t> scaled = scale_nearest(stripes, 8, 2);
    EXPECT_EQ(scaled, (std::vector<std::uint8_t>{0, 0, 1, 1, 2, 2, 3, 3, 0, 0, 1, 1, 2, 2, 3, 3}));
}

TEST(GraphicsHalfBlocks, UpperAndLowerPicturePixelsOfEachCell) {
    const VgaScreen screen = screen_of(DisplayMode::Vga12h, [](int x, int y) -> std::uint8_t {
        return static_cast<std::uint8_t>((y < 240 ? 14 : 2) - (x < 320 ? 0 : 1));
    });
    // Two cells by one: four picture pixels, two per cell.
    const std::vector<HalfBlock> frame = half_block_frame(screen, 2, 1);
    ASSERT_EQ(frame.size(), 2u);
    const auto rgb = [&](std::uint8_t index) { return to_rgb8(screen.palette(index)); };
    EXPECT_EQ(frame[0], (HalfBlock{rgb(14), rgb(2)}));
    EXPECT_EQ(frame[1], (HalfBlock{rgb(13), rgb(1)}));
}

TEST(GraphicsSixel, EncodesBandsColoursAndRuns) {
    std::array<Rgb8, 256> palette{};
    palette[1] = Rgb8{255, 0, 0};
    palette[2] = Rgb8{0, 0, 255};
    // 2 x 7: all colour 1 but the last row's second pixel, colour 2.
    std::vector<std::uint8_t> pixels(14, 1);
    pixels[13] = 2;
    EXPECT_EQ(encode_sixel(pixels, 2, 7, palette),
              "\x1bPq\"1;1;2;7#1;2;100;0;0#2;2;0;0;100"
              "#1~~-"
              "#1@$#2?@"
              "\x1b\\");
    // Runs longer than three are counted.
    const std::vector<std::uint8_t> row(10, 2);
    EXPECT_EQ(encode_sixel(row, 10, 1, palette), "\x1bPq\"1;1;10;1#2;2;0;0;100#2!10@\x1b\\");
    // Too few pixels for the size: an empty image, never a read past the end.
    EXPECT_EQ(encode_sixel(row, 10, 2, palette), "\x1bPq\x1b\\");
}

TEST(GraphicsKitty, Base64) {
    const auto encode = [](std::string_view text) {
        return encode_base64(
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    };
    EXPECT_EQ(encode(""), "");
    EXPECT_EQ(encode("f"), "Zg==");
    EXPECT_EQ(encode("fo"), "Zm8=");
    EXPECT_EQ(encode("foo"), "Zm9v");
    EXPECT_EQ(encode("foobar"), "Zm9vYmFy");
    EXPECT_EQ(encode("\xff\xfe\x7f"), "//5/");
}

std::vector<std::uint8_t> decode_base64(std::string_view text) {
    static constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::uint8_t> bytes;
    unsigned group = 0;
    int bits = 0;
    for (const char symbol : text) {
        const std::size_t value = alphabet.find(symbol);
        if (value == std::string_view::npos) {
            break;  // padding
        }
        group = (group << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(group >> bits));
        }
    }
    return bytes;
}

TEST(GraphicsKitty, SendsThePictureCompressedInChunks) {
    const VgaScreen screen = screen_of(DisplayMode::Vga13h, [](int x, int y) -> std::uint8_t {
        return static_cast<std::uint8_t>((x + y) % 256);
    });
    const std::string commands = encode_kitty(screen, 31, 10, 5);
    const std::string first = "\x1b_Ga=T,f=24,o=z,q=2,C=1,s=320,v=200,i=31,c=10,r=5,m=1;";
    ASSERT_EQ(commands.compare(0, first.size(), first), 0);

    // Take the commands apart: every one ends with ST, only the last says no more follow.
    std::string payload;
    std::size_t position = 0;
    int chunks = 0;
    bool last_seen = false;
    while (position < commands.size()) {
        const std::size_t end = commands.find("\x1b\\", position);
        ASSERT_NE(end, std::string::npos);
        const std::string command = commands.substr(position, end - position);
        const std::size_t separator = command.find(';');
        const std::string keys = command.substr(0, separator);
        const std::string data = command.substr(separator + 1);
        EXPECT_LE(data.size(), 4096u);
        EXPECT_FALSE(last_seen) << "a command after the last";
        last_seen = keys.ends_with("m=0");
        payload += data;
        position = end + 2;
        ++chunks;
    }
    EXPECT_TRUE(last_seen);
    EXPECT_EQ(chunks, static_cast<int>((payload.size() + 4095) / 4096));

    // The payload is the pixels as RGB, compressed with zlib, in base64.
    std::vector<std::uint8_t> rgb;
    for (const std::uint8_t index : screen.pixels()) {
        const Rgb8 colour = to_rgb8(screen.palette(index));
        rgb.insert(rgb.end(), {colour.red, colour.green, colour.blue});
    }
    const std::vector<std::uint8_t> compressed = decode_base64(payload);
    ASSERT_EQ(encode_base64(compressed), payload) << "not base64";
    std::vector<std::uint8_t> inflated(rgb.size() + 1);
    uLongf inflated_size = static_cast<uLongf>(inflated.size());
    ASSERT_EQ(uncompress(inflated.data(), &inflated_size, compressed.data(),
                         static_cast<uLong>(compressed.size())),
              Z_OK);
    inflated.resize(inflated_size);
    EXPECT_EQ(inflated, rgb);
    EXPECT_LT(payload.size(), rgb.size() / 4) << "a picture of few colours compresses well";
    EXPECT_EQ(kitty_delete(31), "\x1b_Ga=d,d=I,q=2,i=31\x1b\\");
}

}  // namespace
}  // namespace trevalo
