// A deliberately plain picture viewer for tests: one byte read and one pixel plotted at a time, in
// file order, every row of the picture; the fast viewer must leave exactly the same screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/vga_screen.hpp"

namespace trevalo::testing {

// Stays in text mode with an empty label when the header size or bit depth is not one handled
// below.
struct ReferenceScreen {
    DisplayMode mode = DisplayMode::Text;
    std::string label;  // the compression label printed, if any
    VgaScreen screen;
};

// Reads and plots the picture in file order, a byte and a pixel at a time, with no shortcut. Only
// for pictures of moderate declared size: it walks every declared pixel.
inline ReferenceScreen reference_show(const std::vector<std::uint8_t>& file) {
    std::size_t position = 0;
    // Reads past the end of the file give zero, so a truncated file plots zeros instead of
    // failing.
    const auto byte_at = [&](std::size_t offset) -> std::uint8_t {
        return offset < file.size() ? file[offset] : 0;
    };
    const auto next_byte = [&]() { return byte_at(position++); };
    const auto u16_at = [&](std::size_t offset) {
        return static_cast<std::uint16_t>(byte_at(offset) | (byte_at(offset + 1) << 8));
    };
    const auto s32_at = [&](std::size_t offset) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(u16_at(offset)) |
                                         (static_cast<std::uint32_t>(u16_at(offset + 2)) << 16));
    };

    ReferenceScreen result;
    // Only 12, 40, 108 and 124 are accepted, and the file header's data offset is never read.
    const auto header_size = static_cast<std::int16_t>(u16_at(14));
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bits = 0;
    std::size_t entry_bytes = 4;
    std::optional<std::int32_t> compression;
    // The 12-byte header has 16-bit dimensions and 3-byte table entries, and it has no compression
    // field, so no label is printed.
    if (header_size == 12) {
        width = u16_at(18);
        height = u16_at(20);
        bits = static_cast<std::int16_t>(u16_at(24));
        entry_bytes = 3;
    } else if (header_size == 40 || header_size == 108 || header_size == 124) {
        width = s32_at(18);
        height = s32_at(22);
        bits = static_cast<std::int16_t>(u16_at(28));
        compression = s32_at(30);
    } else {
        return result;
    }
    // One entry per colour at 1, 4 and 8 bits: 2, 16 and 256 entries. Any other depth, 24
    // included, has no table.
    std::size_t entries = bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
    // The table begins right after the info header, and pixels follow the table directly; with a
    // 108-byte header the table starts at byte 122.
    position = 14 + static_cast<std::size_t>(header_size);
    std::vector<Rgb6> table;
    for (std::size_t entry = 0; entry < entries; ++entry) {
        const std::uint8_t blue = next_byte();
        const std::uint8_t green = next_byte();
        const std::uint8_t red = next_byte();
        if (entry_bytes == 4) {
            next_byte();
        }
        // Each 8-bit component is divided by 4 to give 6 bits: 255 gives 63 and 130 gives 32.
        table.push_back(Rgb6{static_cast<std::uint8_t>(red / 4),
                             static_cast<std::uint8_t>(green / 4),
                             static_cast<std::uint8_t>(blue / 4)});
    }
    // Compression only chooses the label; values other than 0, 1 and 2 leave it empty.
    if (compression) {
        if (*compression == 0) {
            result.label = "None";
        } else if (*compression == 1) {
            result.label = "Run Length - 8 Bits";
        } else if (*compression == 2) {
            result.label = "Run Length - 4 Bits";
        }
    }
    DisplayMode mode = DisplayMode::Text;
    if (bits == 1) {
        mode = DisplayMode::Vga11h;
    } else if (bits == 4) {
        mode = DisplayMode::Vga12h;
    } else if (bits == 8 || bits == 24) {
        mode = DisplayMode::Vga13h;
    } else {
        return result;
    }
    result.mode = mode;
    VgaScreen& screen = result.screen;
    screen.set_mode(mode);
    // Index n is grey level n/4, so the averaged byte plotted below shows as grey.
    if (bits == 24) {
        for (int n = 0; n < 256; ++n) {
            const auto level = static_cast<std::uint8_t>(n / 4);
            screen.set_palette(static_cast<std::uint8_t>(n), Rgb6{level, level, level});
        }
    } else {
        for (std::size_t n = 0; n < entries; ++n) {
            screen.set_palette(static_cast<std::uint8_t>(n), table[n]);
        }
    }
    // A zero or negative size keeps the mode and palette already set but plots nothing.
    if (width <= 0 || height <= 0) {
        return result;
    }
    // Rows are rounded up to whole bytes and padded to a multiple of 4. At 4 bits a width of 5
    // needs 3 bytes and 1 of padding; at 24 bits a width of 3 needs 9 bytes and 3 of padding.
    const std::int64_t row_bytes = (width * bits + 7) / 8;
    const std::int64_t padding = (4 - row_bytes % 4) % 4;
    // Rows are stored bottom first, so the first row read goes to the last screen row.
    for (std::int64_t y = height - 1; y >= 0; --y) {
        const auto row = static_cast<int>(y);
        if (bits == 24) {
            for (std::int64_t x = 0; x < width; ++x) {
                // The three bytes are averaged: 30, 60 and 90 plot as 60.
                const int sum = next_byte() + next_byte() + next_byte();
                screen.plot(static_cast<int>(x), row, static_cast<std::uint8_t>(sum / 3));
            }
        } else if (bits == 8) {
            for (std::int64_t x = 0; x < width; ++x) {
                screen.plot(static_cast<int>(x), row, next_byte());
            }
        } else if (bits == 4) {
            for (std::int64_t x = 0; x < width; x += 2) {
                const std::uint8_t byte = next_byte();
                // The high nibble is the left pixel; for an odd width the last byte's low nibble
                // is read but not plotted.
                screen.plot(static_cast<int>(x), row, static_cast<std::uint8_t>(byte >> 4));
                if (x + 1 < width) {
                    screen.plot(static_cast<int>(x + 1), row, static_cast<std::uint8_t>(byte & 15));
                }
            }
        } else {
            for (std::int64_t x = 0; x < width; x += 8) {
                const std::uint8_t byte = next_byte();
                for (int bit = 7; bit >= 0; --bit) {
                    // The most significant bit is the leftmost pixel, and bits beyond the width
                    // are skipped.
                    if (x + 7 - bit < width) {
                        screen.plot(static_cast<int>(x + 7 - bit), row,
                                    static_cast<std::uint8_t>((byte >> bit) & 1));
                    }
                }
            }
        }
        position += static_cast<std::size_t>(padding);
    }
    return result;
}

}  // namespace trevalo::testing
