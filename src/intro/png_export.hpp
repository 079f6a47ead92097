// Writes the VGA framebuffer to an indexed-colour PNG file: one pixel per colour index.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "console/vga_screen.hpp"

namespace trevalo {

// The 8-bit value a PNG palette holds for a 6-bit display colour component: 63 becomes 255.
constexpr std::uint8_t expand_component(std::uint8_t value) {
    return static_cast<std::uint8_t>((value << 2) | (value >> 4));
}

// Writes the screen at its mode's resolution, with a palette of the mode's 2, 16 or 256 display
// colours. Returns why it failed, or nothing once the file is written. The screen must be in a
// graphics mode.
std::optional<std::string> write_framebuffer_png(const VgaScreen& screen,
                                                 const std::filesystem::path& path);

}  // namespace trevalo
