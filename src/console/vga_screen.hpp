// The VGA graphics screen of modes 11h, 12h and 13h: a framebuffer of colour indexes and a palette.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace trevalo {

enum class DisplayMode : std::uint8_t {
    Text,    // 80 x 25 text screen
    Vga11h,  // 640 x 480, 2 colours
    Vga12h,  // 640 x 480, 16 colours
    Vga13h,  // 320 x 200, 256 colours
};

// A display colour: red, green and blue of 0 to 63 each, as the VGA's colour registers hold them.
struct Rgb6 {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend constexpr bool operator==(const Rgb6&, const Rgb6&) = default;
};

class VgaScreen {
public:
    // Switches to a graphics mode: every pixel index 0, the mode's default palette.
    // DisplayMode::Text leaves an empty 0 x 0 framebuffer.
    void set_mode(DisplayMode mode);
    DisplayMode mode() const { return m_mode; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int colour_count() const;  // 2, 16 or 256; 0 in text mode

    void clear();  // every pixel back to index 0
    // Plots one pixel; outside the screen nothing happens. The index is cut to the mode's colours.
    void plot(int x, int y, std::uint8_t index);
    // Plots a run of pixels from (x, y) rightwards, exactly as plot() would one at a time.
    void plot_row(int x, int y, std::span<const std::uint8_t> indexes);
    void set_palette(std::uint8_t index, Rgb6 colour);

    std::uint8_t pixel(int x, int y) const {
        return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                        static_cast<std::size_t>(x)];
    }
    Rgb6 palette(std::uint8_t index) const { return m_palette[index]; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    // Grows by one whenever a pixel or palette entry may have changed; front ends redraw on change.
    std::uint64_t generation() const { return m_generation; }

private:
    DisplayMode m_mode = DisplayMode::Text;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    std::array<Rgb6, 256> m_palette{};
    std::uint64_t m_generation = 0;
};

// The palette a mode change loads, for each of the three graphics modes.
std::array<Rgb6, 256> default_palette(DisplayMode mode);

}  // namespace trevalo
