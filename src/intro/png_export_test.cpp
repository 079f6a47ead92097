// The framebuffer PNG, read back with libpng: size, palette, bit depth and every colour index.
#include "intro/png_export.hpp"

#include <png.h>

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace trevalo {
namespace {

namespace fs = std::filesystem;

struct DecodedPng {
    bool ok = false;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int colour_type = -1;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> indexes;  // one byte per pixel, rows top to bottom
};

// libpng reports errors by longjmp, so this function holds no object that needs destroying
// between setjmp and the calls that may jump; the vectors are sized before it.
void decode_into(std::FILE* file, DecodedPng& decoded, std::vector<png_bytep>& rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    decoded.width = png_get_image_width(png, info);
    decoded.height = png_get_image_height(png, info);
    decoded.colour_type = png_get_color_type(png, info);
    png_colorp colours = nullptr;
    int colour_count = 0;
    if (png_get_PLTE(png, info, &colours, &colour_count) != 0) {
        decoded.palette.assign(colours, colours + colour_count);
    }
    png_set_packing(png);  // 1, 2 and 4-bit indexes come out one per byte
    png_read_update_info(png, info);
    if (std::size_t{decoded.width} * decoded.height <= decoded.indexes.size() &&
        rows.size() >= decoded.height) {
        for (png_uint_32 row = 0; row < decoded.height; ++row) {
            rows[row] = decoded.indexes.data() + static_cast<std::size_t>(row) * decoded.width;
        }
        png_read_image(png, rows.data());
        decoded.indexes.resize(static_cast<std::size_t>(decoded.width) * decoded.height);
        decoded.ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
}

DecodedPng decode(const fs::path& path) {
    DecodedPng decoded;
    decoded.indexes.resize(std::size_t{640} * 480);
    std::vector<png_bytep> rows(480);
    std::FILE* file = std::fopen(path.string().c_str(), "rb");
    if (file == nullptr) {
        return decoded;
    }
    decode_into(file, decoded, rows);
    std::fclose(file);
    return decoded;
}

struct ModeCase {
    DisplayMode mode;
    png_uint_32 width;
    png_uint_32 height;
    std::size_t colours;
};

TEST(PngExportTest, WritesTheModesResolutionPaletteAndIndexes) {
    const ModeCase cases[] = {
        {DisplayMode::Vga11h, 640, 480, 2},
        {DisplayMode::Vga12h, 640, 480, 16},
        {DisplayMode::Vga13h, 320, 200, 256},
    };
    const fs::path path = fs::temp_directory_path() /
                          ("trevalo-png-" + std::to_string(std::random_device{}()) + ".png");
    for (const ModeCase& test : cases) {
        SCOPED_TRACE(test.colours);
        VgaScreen screen;
        screen.set_mode(test.mode);
        std::mt19937 random(7);
        for (int y = 0; y < screen.height(); y += 3) {
            for (int x = 0; x < screen.width(); x += 5) {
                screen.plot(x, y, static_cast<std::uint8_t>(random()));
            }
        }
        screen.plot(screen.width() - 1, screen.height() - 1,
                    static_cast<std::uint8_t>(test.colours - 1));
        screen.set_palette(1, Rgb6{63, 0, 33});
        screen.set_palette(0, Rgb6{1, 16, 62});

        ASSERT_EQ(write_framebuffer_png(screen, path), std::nullopt);
        const DecodedPng png = decode(path);
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(png.width, test.width);
        EXPECT_EQ(png.height, test.height);
        EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
        ASSERT_EQ(png.palette.size(), test.colours);
        for (std::size_t index = 0; index < test.colours; ++index) {
            const Rgb6 colour = screen.palette(static_cast<std::uint8_t>(index));
            EXPECT_EQ(png.palette[index].red, (colour.red << 2) | (colour.red >> 4)) << index;
            EXPECT_EQ(png.palette[index].green, (colour.green << 2) | (colour.green >> 4)) << index;
            EXPECT_EQ(png.palette[index].blue, (colour.blue << 2) | (colour.blue >> 4)) << index;
        }
        EXPECT_EQ(png.palette[1].red, 255);
        EXPECT_EQ(png.palette[1].blue, 134);
        EXPECT_EQ(png.palette[0].green, 65);
        EXPECT_TRUE(png.indexes == screen.pixels());
    }
    fs::remove(path);
}

TEST(PngExportTest, RefusesTheTextScreenAndUnwritablePaths) {
    VgaScreen text;
    const fs::path never_written = fs::temp_directory_path() / "trevalo-never-written.png";
    EXPECT_NE(write_framebuffer_png(text, never_written), std::nullopt);
    EXPECT_FALSE(fs::exists(never_written));
    VgaScreen screen;
    screen.set_mode(DisplayMode::Vga12h);
    EXPECT_NE(write_framebuffer_png(screen, fs::path("/nonexistent-directory/out.png")),
              std::nullopt);
}

TEST(PngExportTest, ComponentsWidenSoThatSixtyThreeIsFullBrightness) {
    EXPECT_EQ(expand_component(0), 0);
    EXPECT_EQ(expand_component(1), 4);
    EXPECT_EQ(expand_component(32), 130);
    EXPECT_EQ(expand_component(63), 255);
}

}  // namespace
}  // namespace trevalo
