// The PNG writer of the preview tool, through libpng's simplified interface (no longjmp to mind).
#include "intro/png_export.hpp"

#include <png.h>

#include <vector>

namespace trevalo {

std::optional<std::string> write_framebuffer_png(const VgaScreen& screen,
                                                 const std::filesystem::path& path) {
    const int colours = screen.colour_count();
    if (colours == 0 || screen.width() <= 0 || screen.height() <= 0) {
        return std::string("the screen is not in a graphics mode");
    }
    std::vector<std::uint8_t> colour_map;
    colour_map.reserve(static_cast<std::size_t>(colours) * 3);
    for (int index = 0; index < colours; ++index) {
        const Rgb6 colour = screen.palette(static_cast<std::uint8_t>(index));
        colour_map.push_back(expand_component(colour.red));
        colour_map.push_back(expand_component(colour.green));
        colour_map.push_back(expand_component(colour.blue));
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(screen.width());
    image.height = static_cast<png_uint_32>(screen.height());
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(colours);
    const std::string file_name = path.string();
    if (png_image_write_to_file(&image, file_name.c_str(), 0, screen.pixels().data(),
                                static_cast<png_int_32>(screen.width()), colour_map.data()) == 0) {
        std::string reason = image.message;
        png_image_free(&image);
        return reason;
    }
    return std::nullopt;
}

}  // namespace trevalo
