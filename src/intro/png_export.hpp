// Writes the VGA framebuffer to a PNG file, each pixel in its palette colour.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "console/vga_screen.hpp"

namespace trevalo {

// The 8-bit value a PNG holds for a 6-bit display colour component: 63 becomes 255.
constexpr std::uint8_t expand_component(std::uint8_t value) {
    return static_cast<std::uint8_t>((value << 2) | (value >> 4));
}

// Writes the screen at its mode's resolution in 24-bit colour, each pixel the display colour its
// index has in the palette. Returns why it failed, or nothing once the file is written. The
// screen must be in a graphics mode.
std::optional<std::string> write_framebuffer_png(const VgaScreen& screen,
                                                 const std::filesystem::path& path);

}  // namespace trevalo
