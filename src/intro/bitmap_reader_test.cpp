// Byte sources that read zeros past the end, and the header fields as the viewer takes them.
#include "intro/bitmap_reader.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/bitmap_builder.hpp"

namespace trevalo {
namespace {

using testing::BitmapBuilder;
namespace fs = std::filesystem;

// Each byte starts as 0xEE, so a zero in the result can only come from the source's padding and
// not from the vector's own start.
std::vector<std::uint8_t> read(PictureBytes& bytes, std::uint64_t offset, std::size_t count) {
    std::vector<std::uint8_t> out(count, 0xEE);
    bytes.read_at(offset, out);
    return out;
}

TEST(PictureBytesTest, ReadsPastTheEndGiveZerosFromMemoryAndFromAFile) {
    const std::vector<std::uint8_t> content = {1, 2, 3, 4, 5};
    const fs::path path =
        fs::temp_directory_path() / ("trevalo-bytes-" + std::to_string(std::random_device{}()));
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(content.data()),
                  static_cast<std::streamsize>(content.size()));
    }
    MemoryPictureBytes memory(content);
    std::unique_ptr<FilePictureBytes> file = FilePictureBytes::open(path);
    ASSERT_NE(file, nullptr);
    // The same checks run on both sources through the base pointer, showing that the memory and
    // file versions agree byte for byte.
    for (PictureBytes* bytes :
         {static_cast<PictureBytes*>(&memory), static_cast<PictureBytes*>(file.get())}) {
        EXPECT_EQ(bytes->size_bytes(), 5U);
        EXPECT_EQ(read(*bytes, 1, 3), (std::vector<std::uint8_t>{2, 3, 4}));
        // Offset 3 of five bytes leaves two real bytes, 4 and 5, and two zeros for the part past
        // the end.
        EXPECT_EQ(read(*bytes, 3, 4), (std::vector<std::uint8_t>{4, 5, 0, 0}));
        EXPECT_EQ(read(*bytes, 5, 2), (std::vector<std::uint8_t>{0, 0}));
        // An offset far past the end copies nothing, and subtracting it from the size must not
        // wrap.
        EXPECT_EQ(read(*bytes, 0xFFFF'FFFF'FFFF, 2), (std::vector<std::uint8_t>{0, 0}));
        // A read after one that ran past the end still works.
        EXPECT_EQ(read(*bytes, 0, 2), (std::vector<std::uint8_t>{1, 2}));
    }
    file.reset();  // Windows removes no file that is open
    fs::remove(path);
}

TEST(PictureBytesTest, OpensOnlyRegularFilesAndCreatesNothing) {
    const fs::path missing =
        fs::temp_directory_path() / ("trevalo-missing-" + std::to_string(std::random_device{}()));
    // A missing path gives nothing, and the check after it shows that the open did not create the
    // file.
    EXPECT_EQ(FilePictureBytes::open(missing), nullptr);
    EXPECT_FALSE(fs::exists(missing));
    // The temporary folder exists but is not a regular file, so it is refused as well.
    EXPECT_EQ(FilePictureBytes::open(fs::temp_directory_path()), nullptr);
}

TEST(BitmapHeaderTest, WindowsHeadersGiveSignedSizesDepthAndCompression) {
    BitmapBuilder file;
    // A 24-bit depth has no colour table, so the pixels start right after the 14-byte file header
    // and the 40-byte info header, at 54.
    file.file_header().windows_header(-3, 70000, 24, 2);
    MemoryPictureBytes bytes(file.data());
    const auto header = read_bitmap_header(bytes);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->kind, InfoHeaderKind::Windows);
    EXPECT_EQ(header->width_pixels, -3);
    EXPECT_EQ(header->height_pixels, 70000);
    EXPECT_EQ(header->bits_per_pixel, 24);
    EXPECT_EQ(header->compression, 2);
    EXPECT_EQ(header->colour_table_entries(), 0);
    EXPECT_EQ(header->pixel_data_offset(), 54U);
}

TEST(BitmapHeaderTest, CoreHeadersGiveUnsignedSizesAndThreeByteEntries) {
    BitmapBuilder file;
    // Width 0xFFFF stays 65535 because the core header's sizes are read unsigned. The table starts
    // at 14 + 12 = 26, and its 256 entries of 3 bytes end at 26 + 768.
    file.file_header().core_header(0xFFFF, 0x8000, 8);
    MemoryPictureBytes bytes(file.data());
    const auto header = read_bitmap_header(bytes);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->kind, InfoHeaderKind::Core);
    EXPECT_EQ(header->width_pixels, 65535);
    EXPECT_EQ(header->height_pixels, 32768);
    EXPECT_FALSE(header->compression.has_value());
    EXPECT_EQ(header->colour_table_offset(), 26U);
    EXPECT_EQ(header->pixel_data_offset(), 26U + 768U);
}

struct TableCase {
    std::uint32_t header_size;
    std::uint16_t bits_per_pixel;
    std::uint64_t table_offset;
    std::uint64_t pixel_offset;
};

TEST(BitmapHeaderTest, TheTableFollowsTheHeaderAndThePixelsFollowTheTable) {
    // Each pixel offset is the table offset plus entries times four: 40/4 gives 54 + 16 × 4 = 118,
    // and 108/8 gives 122 + 1024 = 1146. The 0x10028 case reads as 40 because only the low 16 bits
    // count, and depths 16 and 24 read no table.
    const TableCase cases[] = {
        {40, 1, 54, 62},     {40, 4, 54, 118},   {40, 8, 54, 1078},    {40, 24, 54, 54},
        {108, 8, 122, 1146}, {124, 4, 138, 202}, {0x10028, 1, 54, 62}, {40, 16, 54, 54},
    };
    for (const TableCase& test : cases) {
        SCOPED_TRACE(std::to_string(test.header_size) + "/" + std::to_string(test.bits_per_pixel));
        BitmapBuilder file;
        file.file_header().windows_header(1, 1, test.bits_per_pixel, 0, test.header_size);
        MemoryPictureBytes bytes(file.data());
        const auto header = read_bitmap_header(bytes);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->colour_table_offset(), test.table_offset);
        EXPECT_EQ(header->pixel_data_offset(), test.pixel_offset);
    }
    // These are sizes the reader does not know. 12 + 0x8000 has the low bits 0x800C, which are
    // negative as a signed number, so it is not taken for 12; 0xFFFF reads as -1.
    for (const std::uint32_t unknown : {0U, 12U + 0x8000U, 41U, 64U, 0xFFFFU}) {
        BitmapBuilder file;
        file.file_header().windows_header(1, 1, 8, 0, unknown);
        MemoryPictureBytes bytes(file.data());
        EXPECT_FALSE(read_bitmap_header(bytes).has_value()) << unknown;
    }
}

TEST(BitmapHeaderTest, CompressionLabels) {
    EXPECT_EQ(compression_label(0), "None");
    EXPECT_EQ(compression_label(1), "Run Length - 8 Bits");
    EXPECT_EQ(compression_label(2), "Run Length - 4 Bits");
    // Values outside 0 to 2, above or below, give an empty label.
    EXPECT_EQ(compression_label(3), "");
    EXPECT_EQ(compression_label(-1), "");
}

}  // namespace
}  // namespace trevalo
