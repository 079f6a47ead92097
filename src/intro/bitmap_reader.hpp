// Reading bitmap files: byte sources whose reads past the end give zeros, and the header fields.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "console/vga_screen.hpp"

namespace trevalo {

// The bytes of a picture. A read that runs past the end fills the missing bytes with zeros and is
// no error, so a truncated file simply reads as one padded with zeros.
class PictureBytes {
public:
    virtual ~PictureBytes() = default;
    virtual std::uint64_t size_bytes() const = 0;
    // Fills all of `bytes` with the bytes from `offset` on.
    virtual void read_at(std::uint64_t offset, std::span<std::uint8_t> bytes) = 0;
};

// A picture already in memory (tests, the fuzzer). The bytes must outlive this object.
class MemoryPictureBytes final : public PictureBytes {
public:
    explicit MemoryPictureBytes(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    std::uint64_t size_bytes() const override { return m_bytes.size(); }
    void read_at(std::uint64_t offset, std::span<std::uint8_t> bytes) override;

private:
    std::span<const std::uint8_t> m_bytes;
};

// A picture file, opened for reading only: opening never creates or changes a file.
class FilePictureBytes final : public PictureBytes {
public:
    // Nothing when the path is missing, is not a regular file, or cannot be opened for reading.
    static std::unique_ptr<FilePictureBytes> open(const std::filesystem::path& path);
    std::uint64_t size_bytes() const override { return m_size_bytes; }
    void read_at(std::uint64_t offset, std::span<std::uint8_t> bytes) override;

private:
    FilePictureBytes(std::ifstream stream, std::uint64_t size_bytes)
        : m_stream(std::move(stream)), m_size_bytes(size_bytes) {}
    std::ifstream m_stream;
    std::uint64_t m_size_bytes;
};

inline constexpr std::uint64_t file_header_bytes = 14;

// The info header kinds, told apart by the low 16 bits of the header's size field.
enum class InfoHeaderKind : std::uint8_t {
    Core,  // 12 bytes: 16-bit unsigned width and height, no compression field, 3-byte table entries
    Windows,  // 40 bytes, or the 108- and 124-byte versions that begin with the same 40 bytes
};

struct BitmapHeader {
    InfoHeaderKind kind = InfoHeaderKind::Windows;
    int header_size_bytes = 40;  // 12, 40, 108 or 124: the colour table follows at 14 + this
    std::int32_t width_pixels = 0;
    std::int32_t height_pixels = 0;
    std::int16_t bits_per_pixel = 0;
    std::optional<std::int32_t> compression;  // the Windows kinds only

    // 2, 16 or 256 for 1, 4 and 8 bits per pixel; 0 for every other depth (no table is read).
    int colour_table_entries() const;
    int colour_table_entry_bytes() const { return kind == InfoHeaderKind::Core ? 3 : 4; }
    std::uint64_t colour_table_offset() const {
        return file_header_bytes + static_cast<std::uint64_t>(header_size_bytes);
    }
    // Where the pixels start: right after the colour table. The file header's data offset is not
    // used, so files that point it elsewhere still show their table's neighbour bytes as pixels.
    std::uint64_t pixel_data_offset() const {
        return colour_table_offset() + static_cast<std::uint64_t>(colour_table_entries()) *
                                           static_cast<std::uint64_t>(colour_table_entry_bytes());
    }
};

// The header of a picture, or nothing when its header size is not one the viewer knows.
std::optional<BitmapHeader> read_bitmap_header(PictureBytes& bytes);

// The picture's colour table as display colours: each 8-bit component divided by 4, rounded down.
// Entries beyond the table's size stay black; a missing table (other depths) is all black.
std::array<Rgb6, 256> read_colour_table(PictureBytes& bytes, const BitmapHeader& header);

// The text the viewer prints for a compression field: "None", "Run Length - 8 Bits",
// "Run Length - 4 Bits"; empty for other values.
std::string_view compression_label(std::int32_t compression);

}  // namespace trevalo
