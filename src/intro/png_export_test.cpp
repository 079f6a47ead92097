// The framebuffer PNG, read back with stb_image: size, and every pixel in its palette colour.
#include "intro/png_export.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace trevalo {
namespace {

namespace fs = std::filesystem;

// ok stays false when stb_image cannot decode the file; the other fields are then not to be relied
// on.
struct DecodedPng {
    bool ok = false;
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::uint8_t> rgb;  // three bytes per pixel, rows top to bottom
};

DecodedPng decode(const fs::path& path) {
    DecodedPng decoded;
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    // Asks stb_image for 3 components whatever the file holds; channels still reports what the
    // file had.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &decoded.width,
                                            &decoded.height, &decoded.channels, 3);
    if (pixels == nullptr) {
        return decoded;
    }
    // Copies width x height x 3 bytes out of stb_image's buffer, then frees that buffer.
    decoded.rgb.assign(pixels, pixels + static_cast<std::size_t>(decoded.width) *
                                            static_cast<std::size_t>(decoded.height) * 3);
    stbi_image_free(pixels);
    decoded.ok = true;
    return decoded;
}

struct ModeCase {
    DisplayMode mode;
    int width;
    int height;
    int colours;
};

TEST(PngExportTest, WritesTheModesResolutionWithEachPixelInItsPaletteColour) {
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
        // Random indexes go into every fifth column of every third row, leaving most pixels at 0.
        // The last pixel gets the highest index of the mode.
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
        EXPECT_EQ(png.channels, 3);
        ASSERT_EQ(png.rgb.size(), screen.pixels().size() * 3);
        int wrong_pixels = 0;
        for (std::size_t pixel = 0; pixel < screen.pixels().size(); ++pixel) {
            const Rgb6 colour = screen.palette(screen.pixels()[pixel]);
            const std::uint8_t* written = png.rgb.data() + pixel * 3;
            // This is the same widening as expand_component: the 6-bit value shifted up by 2, with
            // its top 2 bits repeated below.
            if (written[0] != ((colour.red << 2) | (colour.red >> 4)) ||
                written[1] != ((colour.green << 2) | (colour.green >> 4)) ||
                written[2] != ((colour.blue << 2) | (colour.blue >> 4))) {
                ++wrong_pixels;
            }
        }
        EXPECT_EQ(wrong_pixels, 0);
        // The second pixel was never plotted: colour 0, {1, 16, 62} widened.
        EXPECT_EQ(std::vector<std::uint8_t>(png.rgb.begin() + 3, png.rgb.begin() + 6),
                  (std::vector<std::uint8_t>{4, 65, 251}));
    }
    fs::remove(path);
}

TEST(PngExportTest, RefusesTheTextScreenAndUnwritablePaths) {
    VgaScreen text;
    const fs::path never_written = fs::temp_directory_path() / "trevalo-never-written.png";
    // A screen never set to a graphics mode has no colours, so nothing is written.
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
    // 32 becomes 128 | 2 = 130.
    EXPECT_EQ(expand_component(32), 130);
    EXPECT_EQ(expand_component(63), 255);
}

}  // namespace
}  // namespace trevalo
