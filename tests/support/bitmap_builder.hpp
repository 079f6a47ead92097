// Builds small bitmap files byte by byte for tests, seeds and benchmarks: headers, table, rows.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace trevalo::testing {

// Appends little-endian fields; every call returns the builder, so a file reads as one expression.
class BitmapBuilder {
public:
    BitmapBuilder& u8(std::uint8_t value) {
        m_bytes.push_back(value);
        return *this;
    }
    BitmapBuilder& u16(std::uint16_t value) {
        return u8(static_cast<std::uint8_t>(value & 0xFF))
            .u8(static_cast<std::uint8_t>(value >> 8));
    }
    BitmapBuilder& u32(std::uint32_t value) {
        return u16(static_cast<std::uint16_t>(value & 0xFFFF))
            .u16(static_cast<std::uint16_t>(value >> 16));
    }
    BitmapBuilder& i32(std::int32_t value) { return u32(static_cast<std::uint32_t>(value)); }
    BitmapBuilder& bytes(std::initializer_list<std::uint8_t> values) {
        m_bytes.insert(m_bytes.end(), values.begin(), values.end());
        return *this;
    }
    BitmapBuilder& repeat(std::uint8_t value, std::size_t count) {
        m_bytes.insert(m_bytes.end(), count, value);
        return *this;
    }

    // The 14-byte file header; the data offset is written but the viewer does not use it.
    BitmapBuilder& file_header(std::uint32_t data_offset = 0) {
        return u8('B').u8('M').u32(0).u16(0).u16(0).u32(data_offset);
    }
    // A 40-byte info header (or the first 40 bytes of a longer one, whose size is given).
    BitmapBuilder& windows_header(std::int32_t width, std::int32_t height,
                                  std::uint16_t bits_per_pixel, std::uint32_t compression = 0,
                                  std::uint32_t header_size = 40) {
        u32(header_size).i32(width).i32(height).u16(1).u16(bits_per_pixel).u32(compression);
        return u32(0).i32(2835).i32(2835).u32(0).u32(0);
    }
    // The rest of a longer info header, after its first 40 bytes.
    BitmapBuilder& header_tail(std::size_t header_size) { return repeat(0, header_size - 40); }
    // A 12-byte info header.
    BitmapBuilder& core_header(std::uint16_t width, std::uint16_t height,
                               std::uint16_t bits_per_pixel) {
        return u32(12).u16(width).u16(height).u16(1).u16(bits_per_pixel);
    }
    // One colour table entry: blue, green, red and, for 40-byte headers, the reserved byte.
    BitmapBuilder& entry(std::uint8_t blue, std::uint8_t green, std::uint8_t red,
                         bool reserved_byte = true) {
        u8(blue).u8(green).u8(red);
        return reserved_byte ? u8(0) : *this;
    }
    // A table of `count` entries whose entry n is blue n, green 4n, red 255 - n (4-byte entries).
    BitmapBuilder& ramp_table(int count, bool reserved_byte = true) {
        for (int n = 0; n < count; ++n) {
            entry(static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(4 * n),
                  static_cast<std::uint8_t>(255 - n), reserved_byte);
        }
        return *this;
    }

    std::size_t size() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& data() const { return m_bytes; }
    std::vector<std::uint8_t> build() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace trevalo::testing
