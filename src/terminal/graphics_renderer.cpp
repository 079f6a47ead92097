// Scaling the VGA framebuffer for terminals, and encoding it as half blocks, sixels or kitty
// images.
#include "terminal/graphics_renderer.hpp"

#include <zlib.h>

#include <algorithm>
#include <string_view>

#include "console/strings.hpp"

namespace trevalo {
namespace {

constexpr std::array<std::uint8_t, 6> cube_levels = {0, 95, 135, 175, 215, 255};

// The cube level nearest to a component; the levels are 95 apart first, then 40.
constexpr int nearest_cube_level(int value) {
    if (value < 48) {
        return 0;
    }
    if (value < 115) {
        return 1;
    }
    return std::min(5, (value - 35) / 40);
}

constexpr int squared_distance(Rgb8 a, Rgb8 b) {
    const int red = a.red - b.red;
    const int green = a.green - b.green;
    const int blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

// The span of source pixels [first, last) that output pixel `index` of `count` covers.
struct SourceSpan {
    int first;
    int last;
};
SourceSpan covered_span(int index, int count, int source_size) {
    const auto scaled = [&](int position) {
        return static_cast<int>(static_cast<long long>(position) * source_size / count);
    };
    const int first = scaled(index);
    return SourceSpan{first, std::max(first + 1, scaled(index + 1))};
}

// Colour indexes, row after row, as a sixel image sends them.
struct SixelImage {
    std::span<const std::uint8_t> indexes;
    std::size_t width;
    std::size_t height;
};

// Square pixels, and the image size so the terminal can reserve it.
void append_raster_attributes(std::string& out, int width, int height) {
    out += "\"1;1;";
    append_number(out, width);
    out += ';';
    append_number(out, height);
}

// A colour register for each index the image uses, in percentages of full intensity.
void append_colour_registers(std::string& out, const SixelImage& image,
                             const std::array<Rgb8, 256>& palette) {
    std::array<bool, 256> used{};
    for (const std::uint8_t index : image.indexes.first(image.width * image.height)) {
        used[index] = true;
    }
    const auto percent = [](std::uint8_t value) { return (value * 100 + 127) / 255; };
    for (std::size_t index = 0; index < used.size(); ++index) {
        if (!used[index]) {
            continue;
        }
        out += '#';
        append_number(out, static_cast<long>(index));
        out += ";2;";
        append_number(out, percent(palette[index].red));
        out += ';';
        append_number(out, percent(palette[index].green));
        out += ';';
        append_number(out, percent(palette[index].blue));
    }
}

// One band of six rows: for every colour in it, one pass of sixel characters whose bits say which
// of the six pixels of a column have that colour.
class SixelBand {
public:
    void read(const SixelImage& image, std::size_t top) {
        m_width = image.width;
        m_slot_of.fill(-1);
        m_colours.clear();
        const std::size_t rows = std::min<std::size_t>(6, image.height - top);
        for (std::size_t row = 0; row < rows; ++row) {
            for (const std::uint8_t index : image.indexes.subspan((top + row) * m_width, m_width)) {
                if (m_slot_of[index] < 0) {
                    m_slot_of[index] = static_cast<int>(m_colours.size());
                    m_colours.push_back(index);
                }
            }
        }
        m_bits.assign(m_colours.size() * m_width, 0);
        for (std::size_t row = 0; row < rows; ++row) {
            const std::size_t offset = (top + row) * m_width;
            for (std::size_t x = 0; x < m_width; ++x) {
                const auto slot = static_cast<std::size_t>(m_slot_of[image.indexes[offset + x]]);
                m_bits[slot * m_width + x] |= static_cast<std::uint8_t>(1u << row);
            }
        }
    }

    void append(std::string& out) const {
        for (std::size_t slot = 0; slot < m_colours.size(); ++slot) {
            if (slot > 0) {
                out += '$';  // back to the start of the band for the next colour
            }
            out += '#';
            append_number(out, m_colours[slot]);
            append_pass(out, std::span(m_bits).subspan(slot * m_width, m_width));
        }
    }

private:
    // One colour's sixels; runs are counted with '!', and empty sixels at the end are left out.
    static void append_pass(std::string& out, std::span<const std::uint8_t> line) {
        std::size_t end = line.size();
        while (end > 0 && line[end - 1] == 0) {
            --end;
        }
        for (std::size_t x = 0; x < end;) {
            std::size_t run = 1;
            while (x + run < end && line[x + run] == line[x]) {
                ++run;
            }
            const char sixel = static_cast<char>('?' + line[x]);
            if (run > 3) {
                out += '!';
                append_number(out, static_cast<long>(run));
                out += sixel;
            } else {
                out.append(run, sixel);
            }
            x += run;
        }
    }

    std::size_t m_width = 0;
    std::array<int, 256> m_slot_of{};
    std::vector<std::uint8_t> m_colours;
    std::vector<std::uint8_t> m_bits;
};

}  // namespace

std::array<Rgb8, 256> palette_rgb8(const VgaScreen& screen) {
    std::array<Rgb8, 256> palette{};
    for (std::size_t index = 0; index < palette.size(); ++index) {
        palette[index] = to_rgb8(screen.palette(static_cast<std::uint8_t>(index)));
    }
    return palette;
}

Rgb8 xterm_colour(std::uint8_t index) {
    if (index >= 232) {
        const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return Rgb8{grey, grey, grey};
    }
    const int cube = std::max(0, index - 16);
    return Rgb8{cube_levels[static_cast<std::size_t>(cube / 36)],
                cube_levels[static_cast<std::size_t>(cube / 6 % 6)],
                cube_levels[static_cast<std::size_t>(cube % 6)]};
}

std::uint8_t nearest_xterm_colour(Rgb8 colour) {
    const int red = nearest_cube_level(colour.red);
    const int green = nearest_cube_level(colour.green);
    const int blue = nearest_cube_level(colour.blue);
    const auto cube_index = static_cast<std::uint8_t>(16 + 36 * red + 6 * green + blue);

    const int average = (colour.red + colour.green + colour.blue) / 3;
    const auto grey_index = static_cast<std::uint8_t>(232 + std::clamp((average - 3) / 10, 0, 23));

    return squared_distance(colour, xterm_colour(grey_index)) <
                   squared_distance(colour, xterm_colour(cube_index))
               ? grey_index
               : cube_index;
}

CellBox fit_picture(int columns, int rows, int cell_width, int cell_height) {
    if (columns <= 0 || rows <= 0) {
        return CellBox{};
    }
    if (cell_width <= 0 || cell_height <= 0) {
        cell_width = 1;
        cell_height = 2;
    }
    const long long area_width = static_cast<long long>(columns) * cell_width;
    const long long area_height = static_cast<long long>(rows) * cell_height;
    CellBox box{0, 0, columns, rows};
    if (area_width * 3 > area_height * 4) {
        // Wider than 4:3: full height, columns for 4/3 of the height, rounded to the nearest cell.
        box.columns = static_cast<int>((area_height * 8 + 3 * cell_width) / (6 * cell_width));
    } else {
        box.rows = static_cast<int>((area_width * 6 + 4 * cell_height) / (8 * cell_height));
    }
    box.columns = std::clamp(box.columns, 1, columns);
    box.rows = std::clamp(box.rows, 1, rows);
    box.column = (columns - box.columns) / 2;
    box.row = (rows - box.rows) / 2;
    return box;
}

CellPixels cell_pixels_from_window(int columns, int rows, int width_pixels, int height_pixels) {
    if (columns <= 0 || rows <= 0 || width_pixels < columns || height_pixels < rows) {
        return CellPixels{};
    }
    // Whole rows divide exactly. Otherwise the window also holds a border or a part of a row, less
    // than one row in all: dividing by one row more never gives more than the true height, so a
    // picture never reaches further down than its rows. A width taken too large only moves the
    // picture a little off the middle, so it is divided as it is.
    const int height =
        height_pixels % rows == 0 ? height_pixels / rows : std::max(1, height_pixels / (rows + 1));
    return CellPixels{width_pixels / columns, height};
}

PixelSize fit_picture_pixels(int width, int height) {
    if (width <= 0 || height <= 0) {
        return PixelSize{};
    }
    if (static_cast<long long>(width) * 3 > static_cast<long long>(height) * 4) {
        return PixelSize{std::max(1, height * 4 / 3), height};
    }
    return PixelSize{width, std::max(1, width * 3 / 4)};
}

std::vector<Rgb8> scale_averaged(const VgaScreen& screen, int width, int height) {
    std::vector<Rgb8> scaled;
    if (width <= 0 || height <= 0 || screen.width() <= 0 || screen.height() <= 0) {
        return scaled;
    }
    scaled.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const std::array<Rgb8, 256> palette = palette_rgb8(screen);
    std::vector<SourceSpan> columns;
    columns.reserve(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        columns.push_back(covered_span(x, width, screen.width()));
    }
    for (int y = 0; y < height; ++y) {
        const SourceSpan rows = covered_span(y, height, screen.height());
        for (const SourceSpan& span : columns) {
            unsigned red = 0;
            unsigned green = 0;
            unsigned blue = 0;
            for (int source_y = rows.first; source_y < rows.last; ++source_y) {
                for (int source_x = span.first; source_x < span.last; ++source_x) {
                    const Rgb8 colour = palette[screen.pixel(source_x, source_y)];
                    red += colour.red;
                    green += colour.green;
                    blue += colour.blue;
                }
            }
            const auto count =
                static_cast<unsigned>((rows.last - rows.first) * (span.last - span.first));
            // Rounded to the nearest level, so a flat area keeps its exact colour.
            scaled.push_back(Rgb8{static_cast<std::uint8_t>((red + count / 2) / count),
                                  static_cast<std::uint8_t>((green + count / 2) / count),
                                  static_cast<std::uint8_t>((blue + count / 2) / count)});
        }
    }
    return scaled;
}

std::vector<std::uint8_t> scale_nearest(const VgaScreen& screen, int width, int height) {
    std::vector<std::uint8_t> scaled;
    if (width <= 0 || height <= 0 || screen.width() <= 0 || screen.height() <= 0) {
        return scaled;
    }
    scaled.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // The source pixel under the centre of each output pixel.
        const auto source_y = static_cast<int>((2LL * y + 1) * screen.height() / (2LL * height));
        for (int x = 0; x < width; ++x) {
            const auto source_x = static_cast<int>((2LL * x + 1) * screen.width() / (2LL * width));
            scaled.push_back(screen.pixel(source_x, source_y));
        }
    }
    return scaled;
}

std::vector<HalfBlock> half_block_frame(const VgaScreen& screen, int columns, int rows) {
    std::vector<HalfBlock> frame;
    const std::vector<Rgb8> pixels = scale_averaged(screen, columns, rows * 2);
    if (pixels.empty()) {
        return frame;
    }
    frame.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    const auto width = static_cast<std::size_t>(columns);
    for (std::size_t row = 0; row < static_cast<std::size_t>(rows); ++row) {
        for (std::size_t column = 0; column < width; ++column) {
            frame.push_back(HalfBlock{pixels[2 * row * width + column],
                                      pixels[(2 * row + 1) * width + column]});
        }
    }
    return frame;
}

std::string encode_sixel(std::span<const std::uint8_t> indexes, int width, int height,
                         const std::array<Rgb8, 256>& palette) {
    std::string out = "\x1bPq";
    if (width > 0 && height > 0 &&
        indexes.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        const SixelImage image{indexes, static_cast<std::size_t>(width),
                               static_cast<std::size_t>(height)};
        append_raster_attributes(out, width, height);
        append_colour_registers(out, image, palette);
        SixelBand band;
        for (std::size_t top = 0; top < image.height; top += 6) {
            if (top > 0) {
                out += '-';  // down to the next band
            }
            band.read(image, top);
            band.append(out);
        }
    }
    out += "\x1b\\";
    return out;
}

std::string encode_base64(std::span<const std::uint8_t> bytes) {
    static constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned group =
            (unsigned{bytes[i]} << 16) | (unsigned{bytes[i + 1]} << 8) | bytes[i + 2];
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += alphabet[(group >> 6) & 63];
        out += alphabet[group & 63];
    }
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        unsigned group = unsigned{bytes[i]} << 16;
        if (left == 2) {
            group |= unsigned{bytes[i + 1]} << 8;
        }
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += left == 2 ? alphabet[(group >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string encode_kitty(const VgaScreen& screen, std::uint32_t image_id, int columns, int rows) {
    const std::array<Rgb8, 256> palette = palette_rgb8(screen);
    std::vector<std::uint8_t> rgb;
    rgb.reserve(screen.pixels().size() * 3);
    for (const std::uint8_t index : screen.pixels()) {
        rgb.push_back(palette[index].red);
        rgb.push_back(palette[index].green);
        rgb.push_back(palette[index].blue);
    }
    // Compressed, the pixels of a picture of a few flat colours take a few per cent of their size:
    // what makes the picture quick over a remote link. Should compression fail, they go as they
    // are.
    uLongf compressed_size = compressBound(static_cast<uLong>(rgb.size()));
    std::vector<std::uint8_t> compressed(compressed_size);
    const bool is_compressed = compress2(compressed.data(), &compressed_size, rgb.data(),
                                         static_cast<uLong>(rgb.size()), Z_BEST_SPEED) == Z_OK;
    compressed.resize(compressed_size);
    const std::string payload = encode_base64(is_compressed ? compressed : rgb);

    // The protocol takes at most 4096 bytes of payload per command; only the first carries the
    // keys, the others say whether more follow.
    constexpr std::size_t chunk_size = 4096;
    std::string out;
    out.reserve(payload.size() + payload.size() / chunk_size * 16 + 128);
    std::size_t offset = 0;
    do {
        const std::size_t size = std::min(chunk_size, payload.size() - offset);
        const bool more = offset + size < payload.size();
        out += "\x1b_G";
        if (offset == 0) {
            out += is_compressed ? "a=T,f=24,o=z,q=2,C=1,s=" : "a=T,f=24,q=2,C=1,s=";
            append_number(out, screen.width());
            out += ",v=";
            append_number(out, screen.height());
            out += ",i=";
            append_number(out, static_cast<long>(image_id));
            out += ",c=";
            append_number(out, columns);
            out += ",r=";
            append_number(out, rows);
            out += ',';
        }
        out += more ? "m=1;" : "m=0;";
        out.append(payload, offset, size);
        out += "\x1b\\";
        offset += size;
    } while (offset < payload.size());
    return out;
}

std::string kitty_delete(std::uint32_t image_id) {
    std::string out = "\x1b_Ga=d,d=I,q=2,i=";
    append_number(out, static_cast<long>(image_id));
    out += "\x1b\\";
    return out;
}

}  // namespace trevalo
