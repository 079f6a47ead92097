// The byte sources of the picture viewer and the decoding of a bitmap's headers and colour table.
#include "intro/bitmap_reader.hpp"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace trevalo {
namespace {

// Builds a little-endian 16-bit value and reads it as signed, so the bytes 0xFF 0xFF give -1 and
// 0x0C 0x80 give a negative number rather than 12 plus 0x8000.
std::int16_t signed_16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8)));
}

std::uint16_t unsigned_16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// Each byte is widened to 32 unsigned bits before shifting, so the top byte reaches bit 31 without
// signed overflow; the cast back then yields negative widths such as -3.
std::int32_t signed_32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    const std::uint32_t value = static_cast<std::uint32_t>(bytes[offset]) |
                                (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
                                (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) |
                                (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
    return static_cast<std::int32_t>(value);
}

}  // namespace

void MemoryPictureBytes::read_at(std::uint64_t offset, std::span<std::uint8_t> bytes) {
    std::size_t copied = 0;
    // The offset is checked before subtracting, so an offset at or past the end copies nothing
    // instead of wrapping. With size 5, offset 3 and four bytes wanted, 2 are copied and the last
    // 2 are zeroed.
    if (offset < m_bytes.size()) {
        copied = std::min(bytes.size(), m_bytes.size() - static_cast<std::size_t>(offset));
        std::memcpy(bytes.data(), m_bytes.data() + offset, copied);
    }
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(copied), bytes.end(), std::uint8_t{0});
}

std::unique_ptr<FilePictureBytes> FilePictureBytes::open(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return nullptr;
    }
    // The size is taken once, here; every read is clamped to it, so bytes a file gains later are
    // never read.
    const std::uintmax_t size_bytes = std::filesystem::file_size(path, error);
    if (error) {
        return nullptr;
    }
    // Unbuffered: the viewer asks for whole blocks or just the visible part of a row, and a stream
    // buffer would only turn each of those into a larger read.
    std::ifstream stream;
    stream.rdbuf()->pubsetbuf(nullptr, 0);
    stream.open(path, std::ios::binary | std::ios::in);
    if (!stream.is_open()) {
        return nullptr;
    }
    return std::unique_ptr<FilePictureBytes>(
        new FilePictureBytes(std::move(stream), static_cast<std::uint64_t>(size_bytes)));
}

void FilePictureBytes::read_at(std::uint64_t offset, std::span<std::uint8_t> bytes) {
    std::size_t copied = 0;
    if (offset < m_size_bytes && !bytes.empty()) {
        // A read that stopped at the end of file leaves the stream's fail and end bits set, which
        // would make this seek and every later read fail. Clearing them first lets each read start
        // afresh.
        m_stream.clear();
        m_stream.seekg(static_cast<std::streamoff>(offset));
        const auto wanted = static_cast<std::streamsize>(
            std::min<std::uint64_t>(bytes.size(), m_size_bytes - offset));
        m_stream.read(reinterpret_cast<char*>(bytes.data()), wanted);
        // A file that shrank since it was opened reads as cut short there.
        copied = static_cast<std::size_t>(std::max<std::streamsize>(m_stream.gcount(), 0));
    }
    // Everything past what was actually read is zeroed, which is all of it when the offset lies
    // past the end or the read failed.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(copied), bytes.end(), std::uint8_t{0});
}

int BitmapHeader::colour_table_entries() const {
    switch (bits_per_pixel) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

std::optional<BitmapHeader> read_bitmap_header(PictureBytes& bytes) {
    // Forty bytes cover every field read for any kind. A file too short to hold them reads zeros
    // there, so its size field is 0 and no header is returned.
    std::array<std::uint8_t, 40> info{};
    bytes.read_at(file_header_bytes, info);
    // Only the low 16 bits of the size field count, read as a signed number.
    const std::int16_t header_size = signed_16(info, 0);

    BitmapHeader header;
    header.header_size_bytes = header_size;
    // Only the low 16 bits decide, so a size field of 0x10028 counts as 40. A field of 0x800C
    // reads as negative and matches no case.
    switch (header_size) {
        case 12:
            header.kind = InfoHeaderKind::Core;
            header.width_pixels = unsigned_16(info, 4);
            header.height_pixels = unsigned_16(info, 6);
            // The 12-byte header keeps its depth at offset 10, after the 16-bit width, height and
            // plane count. The Windows kinds put it at 14, after 32-bit sizes and the planes.
            header.bits_per_pixel = signed_16(info, 10);
            return header;
        case 40:
        case 108:
        case 124:
            header.kind = InfoHeaderKind::Windows;
            header.width_pixels = signed_32(info, 4);
            header.height_pixels = signed_32(info, 8);
            header.bits_per_pixel = signed_16(info, 14);
            header.compression = signed_32(info, 16);
            return header;
        default:
            return std::nullopt;
    }
}

std::array<Rgb6, 256> read_colour_table(PictureBytes& bytes, const BitmapHeader& header) {
    std::array<Rgb6, 256> colours{};
    const auto entries = static_cast<std::size_t>(header.colour_table_entries());
    const auto entry_bytes = static_cast<std::size_t>(header.colour_table_entry_bytes());
    std::array<std::uint8_t, std::size_t{256} * 4> table{};
    // Only entries times entry bytes are read, at most 256 × 4, which fits the local table. A
    // depth without a table reads nothing. For 8-bit Windows pictures this reads 1024 bytes from
    // offset 54.
    bytes.read_at(header.colour_table_offset(), std::span(table).first(entries * entry_bytes));
    for (std::size_t entry = 0; entry < entries; ++entry) {
        const std::uint8_t* blue_green_red = table.data() + entry * entry_bytes;
        // Entries are stored blue, green, red, so byte 2 is red. Dividing by 4 maps 0 to 255 onto
        // 0 to 63; 255 gives 63.
        colours[entry] = Rgb6{static_cast<std::uint8_t>(blue_green_red[2] / 4),
                              static_cast<std::uint8_t>(blue_green_red[1] / 4),
                              static_cast<std::uint8_t>(blue_green_red[0] / 4)};
    }
    return colours;
}

// Returns views of string literals, which last for the whole program, so callers may keep them.
std::string_view compression_label(std::int32_t compression) {
    switch (compression) {
        case 0:
            return "None";
        case 1:
            return "Run Length - 8 Bits";
        case 2:
            return "Run Length - 4 Bits";
        default:
            return {};
    }
}

}  // namespace trevalo
