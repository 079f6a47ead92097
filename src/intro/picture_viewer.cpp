// The picture viewer: header, compression label, mode, palette and the rows that reach the screen.
#include "intro/picture_viewer.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace trevalo {
namespace {

// Rows are read in blocks of about this size, so a picture costs a handful of reads.
constexpr std::uint64_t read_block_bytes = 64 * 1024;
// Hidden bytes at the end of a row that are still read along rather than skipped with a new read.
constexpr std::uint64_t longest_skipped_read_bytes = 8 * 1024;
constexpr int widest_screen_pixels = 640;

// floor((blue + green + red) / 3) for every possible sum: the grey ramp index of a 24-bit pixel.
constexpr std::array<std::uint8_t, 3 * 255 + 1> grey_index_of_sum = [] {
    std::array<std::uint8_t, 3 * 255 + 1> indexes{};
    for (std::size_t sum = 0; sum < indexes.size(); ++sum) {
        indexes[sum] = static_cast<std::uint8_t>(sum / 3);
    }
    return indexes;
}();

std::optional<DisplayMode> mode_for_depth(int bits_per_pixel) {
    switch (bits_per_pixel) {
        case 1:
            return DisplayMode::Vga11h;
        case 4:
            return DisplayMode::Vga12h;
        case 8:
        case 24:
            return DisplayMode::Vga13h;
        default:
            return std::nullopt;
    }
}

// The viewer's mode change always leaves a blank screen and the mode's default palette, even when
// that mode is active already. Drawing relies on it: pixels it does not read are index 0.
void set_graphics_mode(Console& console, DisplayMode mode) {
    if (console.mode() == mode) {
        console.vga_screen().set_mode(mode);
    } else {
        console.select_mode(mode);
    }
}

void load_palette(VgaScreen& screen, PictureBytes& bytes, const BitmapHeader& header) {
    if (header.bits_per_pixel == 24) {
        for (int index = 0; index < 256; ++index) {
            const auto level = static_cast<std::uint8_t>(index / 4);
            screen.set_palette(static_cast<std::uint8_t>(index), Rgb6{level, level, level});
        }
        return;
    }
    const std::array<Rgb6, 256> table = read_colour_table(bytes, header);
    for (int index = 0; index < header.colour_table_entries(); ++index) {
        screen.set_palette(static_cast<std::uint8_t>(index),
                           table[static_cast<std::size_t>(index)]);
    }
}

// Turns the first bytes of one file row into the colour indexes of its visible pixels.
void decode_row(int bits_per_pixel, const std::uint8_t* row, std::span<std::uint8_t> indexes) {
    const std::size_t count = indexes.size();
    switch (bits_per_pixel) {
        case 24:
            for (std::size_t x = 0; x < count; ++x) {
                const std::uint8_t* pixel = row + 3 * x;
                indexes[x] =
                    grey_index_of_sum[static_cast<std::size_t>(pixel[0] + pixel[1] + pixel[2])];
            }
            break;
        case 8:
            std::copy_n(row, count, indexes.begin());
            break;
        case 4:
            // The high nibble is the left pixel.
            for (std::size_t x = 0; x < count; ++x) {
                const std::uint8_t byte = row[x / 2];
                indexes[x] = static_cast<std::uint8_t>((x % 2 == 0) ? (byte >> 4) : (byte & 0x0F));
            }
            break;
        case 1:
            // The most significant bit is the leftmost pixel.
            for (std::size_t x = 0; x < count; ++x) {
                indexes[x] = static_cast<std::uint8_t>((row[x / 8] >> (7 - x % 8)) & 1);
            }
            break;
        default:
            break;
    }
}

// Draws the rows bottom-up as they come in the file. Only what can reach the screen is read: the
// rows above its bottom edge and the bytes left of its right edge. Everything else would be plotted
// off screen, and what lies past the end of the file reads as zeros, which would plot index 0 over
// the index 0 the mode change left, so skipping either changes no pixel.
void draw_pixels(VgaScreen& screen, PictureBytes& bytes, const BitmapHeader& header) {
    if (header.width_pixels <= 0 || header.height_pixels <= 0) {
        return;
    }
    const auto bits_per_pixel = static_cast<std::uint64_t>(header.bits_per_pixel);
    const auto width = static_cast<std::uint64_t>(header.width_pixels);
    const auto height = static_cast<std::uint64_t>(header.height_pixels);
    // Each row is padded to a whole number of 4-byte words.
    const std::uint64_t stride = (width * bits_per_pixel + 31) / 32 * 4;
    const auto visible_columns = static_cast<std::size_t>(
        std::min<std::uint64_t>(width, static_cast<std::uint64_t>(screen.width())));
    const auto visible_rows = static_cast<int>(
        std::min<std::uint64_t>(height, static_cast<std::uint64_t>(screen.height())));
    const std::size_t visible_row_bytes = (visible_columns * bits_per_pixel + 7) / 8;

    const std::uint64_t end = bytes.size_bytes();
    const std::uint64_t data_offset = header.pixel_data_offset();
    // The rows for screen rows height - 1 down to the screen's height come first and are skipped.
    const std::uint64_t skipped_rows = height - static_cast<std::uint64_t>(visible_rows);
    if (data_offset >= end || skipped_rows > (end - data_offset) / stride) {
        return;
    }
    std::uint64_t row_offset = data_offset + skipped_rows * stride;

    // Rows that are mostly shown are read many at a time. Rows with a long hidden part are read
    // only as far as they are shown, one read per row, as that costs less than reading past it.
    const bool whole_rows =
        stride <= read_block_bytes && stride - visible_row_bytes <= longest_skipped_read_bytes;
    const int rows_per_block = whole_rows ? static_cast<int>(read_block_bytes / stride) : 1;
    const std::size_t block_bytes =
        whole_rows ? static_cast<std::size_t>(stride) * static_cast<std::size_t>(rows_per_block)
                   : visible_row_bytes;
    std::vector<std::uint8_t> block(block_bytes);
    std::array<std::uint8_t, widest_screen_pixels> indexes{};
    const std::span<std::uint8_t> row_indexes = std::span(indexes).first(visible_columns);

    for (int y = visible_rows - 1; y >= 0 && row_offset < end;) {
        const int rows = std::min(rows_per_block, y + 1);
        const std::size_t read_bytes =
            whole_rows ? static_cast<std::size_t>(stride) * static_cast<std::size_t>(rows - 1) +
                             visible_row_bytes
                       : visible_row_bytes;
        bytes.read_at(row_offset, std::span(block).first(read_bytes));
        for (int row = 0; row < rows; ++row, --y) {
            decode_row(header.bits_per_pixel, block.data() + static_cast<std::size_t>(row) * stride,
                       row_indexes);
            screen.plot_row(0, y, row_indexes);
        }
        row_offset += stride * static_cast<std::uint64_t>(rows);
    }
}

bool same_letters(std::string_view left, std::string_view right) {
    const auto lower = [](char letter) {
        return (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
    };
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

}  // namespace

// The game's names are DOS names, whose letter case carries no meaning: the add-on's disk may
// hold "intro.bmp" where the program asks for "INTRO.BMP". The exact spelling wins; otherwise the
// first name of the folder (in byte order) that differs from it only in letter case.
std::filesystem::path find_ignoring_letter_case(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        return path;
    }
    const std::string name = path.filename().string();
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::filesystem::directory_iterator entries(folder, error);
    if (name.empty() || error) {
        return path;
    }
    std::optional<std::filesystem::path> found;
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string entry_name = entries->path().filename().string();
        if (same_letters(entry_name, name) &&
            (!found || entry_name < found->filename().string())) {
            found = entries->path();
        }
    }
    return found.value_or(path);
}

void show_picture(Console& console, std::string_view file_name) {
    const std::unique_ptr<FilePictureBytes> file =
        FilePictureBytes::open(find_ignoring_letter_case(std::filesystem::path(file_name)));
    if (!file) {
        console.clear_screen();
        return;
    }
    show_picture(console, *file);
}

PictureOutcome show_picture(Console& console, PictureBytes& bytes) {
    console.clear_screen();
    PictureOutcome outcome;
    const std::optional<BitmapHeader> header = read_bitmap_header(bytes);
    if (!header) {
        return outcome;
    }
    outcome.header_known = true;
    // The label goes on the text screen before the mode change, which wipes it for a depth that
    // can be shown and leaves it standing for one that cannot.
    if (header->compression) {
        outcome.label = compression_label(*header->compression);
        if (!outcome.label.empty()) {
            console.print_line(outcome.label);
        }
    }
    const std::optional<DisplayMode> mode = mode_for_depth(header->bits_per_pixel);
    if (!mode) {
        return outcome;
    }
    outcome.mode = *mode;
    set_graphics_mode(console, *mode);
    load_palette(console.vga_screen(), bytes, *header);
    draw_pixels(console.vga_screen(), bytes, *header);
    return outcome;
}

}  // namespace trevalo
