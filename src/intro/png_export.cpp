// The PNG writer of the preview tool, through stb_image_write: a header-only writer, so the tool
// builds the same way on every system, Windows included, with no PNG library to ship.
#include "intro/png_export.hpp"

#include <fstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace trevalo {
namespace {

constexpr int rgb_components = 3;

void append_to_string(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

}  // namespace

std::optional<std::string> write_framebuffer_png(const VgaScreen& screen,
                                                 const std::filesystem::path& path) {
    const int colours = screen.colour_count();
    if (colours == 0 || screen.width() <= 0 || screen.height() <= 0) {
        return std::string("the screen is not in a graphics mode");
    }
    std::vector<std::uint8_t> colour_map;
    colour_map.reserve(static_cast<std::size_t>(colours) * rgb_components);
    for (int index = 0; index < colours; ++index) {
        const Rgb6 colour = screen.palette(static_cast<std::uint8_t>(index));
        colour_map.push_back(expand_component(colour.red));
        colour_map.push_back(expand_component(colour.green));
        colour_map.push_back(expand_component(colour.blue));
    }
    // Each pixel's colour from the palette: the file shows what the screen shows.
    std::vector<std::uint8_t> rgb;
    rgb.reserve(screen.pixels().size() * rgb_components);
    for (const std::uint8_t index : screen.pixels()) {
        // The screen keeps indexes below the colour count; the remainder keeps the map's bounds.
        const std::size_t at = static_cast<std::size_t>(index % colours) * rgb_components;
        rgb.insert(rgb.end(), colour_map.begin() + static_cast<std::ptrdiff_t>(at),
                   colour_map.begin() + static_cast<std::ptrdiff_t>(at + rgb_components));
    }

    std::string encoded;
    if (stbi_write_png_to_func(append_to_string, &encoded, screen.width(), screen.height(),
                               rgb_components, rgb.data(), screen.width() * rgb_components) == 0) {
        return std::string("the picture could not be encoded");
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        return std::string("cannot be created");
    }
    file.write(encoded.data(), static_cast<std::streamsize>(encoded.size()));
    file.close();
    if (!file) {
        return std::string("could not be written in full");
    }
    return std::nullopt;
}

}  // namespace trevalo
