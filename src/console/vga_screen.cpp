// The VGA framebuffer: mode sizes, default palettes, clipped plotting.
#include "console/vga_screen.hpp"

#include <algorithm>

namespace trevalo {
namespace {

// The sixteen default colours as 0 to 63 components. Mode 12h loads them as its whole palette, and
// mode 13h as its first sixteen entries.
constexpr std::array<Rgb6, 16> ega_colours = {{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

// The sixteen greys mode 13h puts at entries 16 to 31; each entry has equal red, green and blue.
constexpr std::array<std::uint8_t, 16> grey_levels = {0,  5,  8,  11, 14, 17, 20, 24,
                                                      28, 32, 36, 40, 45, 50, 56, 63};

// The five component levels of each of the nine colour blocks: three intensities, three
// saturations.
constexpr std::array<std::array<std::uint8_t, 5>, 9> block_levels = {{
    {0, 16, 31, 47, 63},
    {31, 39, 47, 55, 63},
    {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},
    {14, 17, 21, 24, 28},
    {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},
    {8, 10, 12, 14, 16},
    {11, 12, 13, 15, 16},
}};

// Each block walks the hue circle in 24 steps: the level numbers of red, green and blue per step.
constexpr std::array<std::array<std::uint8_t, 3>, 24> hue_steps = {{
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
}};

}  // namespace

// Text mode leaves all 256 entries black. Mode 11h sets only entry 1, to full level on all three
// components. Entries a mode does not set stay at zero.
std::array<Rgb6, 256> default_palette(DisplayMode mode) {
    std::array<Rgb6, 256> palette{};
    switch (mode) {
        case DisplayMode::Text:
            break;
        case DisplayMode::Vga11h:
            palette[1] = Rgb6{63, 63, 63};
            break;
        case DisplayMode::Vga12h:
            std::copy(ega_colours.begin(), ega_colours.end(), palette.begin());
            break;
        case DisplayMode::Vga13h: {
            std::copy(ega_colours.begin(), ega_colours.end(), palette.begin());
            for (std::size_t i = 0; i < grey_levels.size(); ++i) {
                palette[16 + i] = Rgb6{grey_levels[i], grey_levels[i], grey_levels[i]};
            }
            // Nine blocks of 24 hue steps fill entries 32 to 32 + 9 × 24 − 1 = 247. Each step
            // picks levels by number: in block 0, step {1, 0, 4} gives red 16, green 0, blue 63.
            std::size_t index = 32;
            for (const auto& levels : block_levels) {
                for (const auto& step : hue_steps) {
                    palette[index++] = Rgb6{levels[step[0]], levels[step[1]], levels[step[2]]};
                }
            }
            break;  // 248 to 255 stay black
        }
    }
    return palette;
}

// Modes 11h and 12h share the 640 × 480 size and differ only in palette and colour_count. The
// generation grows even though every pixel is now 0, so front ends redraw after a mode change.
void VgaScreen::set_mode(DisplayMode mode) {
    m_mode = mode;
    switch (mode) {
        case DisplayMode::Text:
            m_width = 0;
            m_height = 0;
            break;
        case DisplayMode::Vga11h:
        case DisplayMode::Vga12h:
            m_width = 640;
            m_height = 480;
            break;
        case DisplayMode::Vga13h:
            m_width = 320;
            m_height = 200;
            break;
    }
    // In text mode the vector is empty, and the bounds checks in plot and plot_row reject every
    // point because width and height are 0.
    m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0);
    m_palette = default_palette(mode);
    ++m_generation;
}

// The counts are powers of two, so plot uses count − 1 as a bit mask: 1, 15 or 255.
int VgaScreen::colour_count() const {
    switch (m_mode) {
        case DisplayMode::Vga11h:
            return 2;
        case DisplayMode::Vga12h:
            return 16;
        case DisplayMode::Vga13h:
            return 256;
        case DisplayMode::Text:
            break;
    }
    return 0;
}

void VgaScreen::clear() {
    std::fill(m_pixels.begin(), m_pixels.end(), std::uint8_t{0});
    ++m_generation;
}

void VgaScreen::plot(int x, int y, std::uint8_t index) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    // For example, in mode 12h index 0x1F & 15 gives 15. In mode 13h the mask is 255 and keeps
    // every bit.
    const auto mask = static_cast<std::uint8_t>(colour_count() - 1);
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
             static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(index & mask);
    ++m_generation;
}

void VgaScreen::plot_row(int x, int y, std::span<const std::uint8_t> indexes) {
    // A run starting on a missing row, or at or past the right edge, draws nothing. A run starting
    // left of the screen is clipped below instead.
    if (y < 0 || y >= m_height || x >= m_width) {
        return;
    }
    // Clipping is worked out once for the run, so the copy itself is a plain loop.
    const std::size_t skipped = x < 0 ? static_cast<std::size_t>(-static_cast<std::int64_t>(x)) : 0;
    // The run lies wholly left of the screen.
    if (skipped >= indexes.size()) {
        return;
    }
    const int first_column = x < 0 ? 0 : x;
    // The count is clipped at the right edge. In mode 13h (width 320), x = 310 with 20 indexes
    // writes min(20, 10) = 10 pixels. x = −3 with 20 indexes writes 17 pixels, to columns 0 to 16.
    const std::size_t count =
        std::min(indexes.size() - skipped, static_cast<std::size_t>(m_width - first_column));
    const auto mask = static_cast<std::uint8_t>(colour_count() - 1);
    const std::uint8_t* source = indexes.data() + skipped;
    std::uint8_t* target = m_pixels.data() +
                           static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                           static_cast<std::size_t>(first_column);
    for (std::size_t column = 0; column < count; ++column) {
        target[column] = static_cast<std::uint8_t>(source[column] & mask);
    }
    // The generation grows once per run rather than once per pixel.
    ++m_generation;
}

// Each component keeps its low six bits, so 64 becomes 0 and 70 becomes 6. A uint8_t index always
// falls within the 256 entries, including those beyond the mode's colour_count.
void VgaScreen::set_palette(std::uint8_t index, Rgb6 colour) {
    m_palette[index] = Rgb6{static_cast<std::uint8_t>(colour.red & 63),
                            static_cast<std::uint8_t>(colour.green & 63),
                            static_cast<std::uint8_t>(colour.blue & 63)};
    ++m_generation;
}

}  // namespace trevalo
