// The picture viewer on small crafted files: layouts, padding, palettes, labels, modes, odd
// headers, truncated and huge files, and the bmpsuite corpus when it is present.
#include "intro/picture_viewer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "console/headless_frontend.hpp"
#include "support/bitmap_builder.hpp"
#include "support/reference_viewer.hpp"
#include "support/screen_text.hpp"
#include "support/temporary_tree.hpp"

namespace trevalo {
namespace {

using testing::BitmapBuilder;
namespace fs = std::filesystem;

// Each test gets one console over a headless frontend, and that console keeps its mode, palette
// and pixels from one show call to the next within the test. Tests that loop therefore reset the
// text mode themselves, and the repeat-showing test relies on what the first picture left behind.
class PictureViewerTest : public ::testing::Test {
protected:
    // Declared before the console, so it is constructed first and exists when the console is built
    // over it.
    HeadlessFrontend keyboard;
    Console console{keyboard};

    // Wraps the file in a MemoryPictureBytes and draws it through the byte-source overload,
    // returning the outcome so that header, label and mode can be checked.
    PictureOutcome show(const std::vector<std::uint8_t>& file) {
        MemoryPictureBytes bytes(file);
        return draw_picture(console, bytes);
    }
    const VgaScreen& screen() const { return console.vga_screen(); }
    // The colour indexes of screen row y from column 0.
    std::vector<int> pixels(int y, int count) const {
        std::vector<int> row;
        row.reserve(static_cast<std::size_t>(count));
        for (int x = 0; x < count; ++x) {
            row.push_back(screen().pixel(x, y));
        }
        return row;
    }
    std::string text_row(int row) const { return testing::trimmed_row(console.text_screen(), row); }
    // True only when every framebuffer byte is 0. Since the screen is blank after showing starts,
    // this tells that no row was drawn.
    bool all_pixels_zero() const {
        for (const std::uint8_t pixel : screen().pixels()) {
            if (pixel != 0) {
                return false;
            }
        }
        return true;
    }
};

// An 8-bit picture of the given size whose table is a ramp, pixel data following.
BitmapBuilder eight_bit(std::int32_t width, std::int32_t height, std::uint32_t compression = 0) {
    BitmapBuilder file;
    // The ramp gives entry n blue n, green 4n mod 256 and red 255 - n in file order, as
    // EightBitTablesLoadAll256Entries checks. Pixel bytes are appended by the caller.
    file.file_header().windows_header(width, height, 8, compression).ramp_table(256);
    return file;
}

// Three 8-bit pixels take 3 bytes and each row is padded to a 4-byte stride, so 99 and 98 are
// padding and column 3 stays 0. Rows run bottom-up: with a height of 2, the first file row lands
// on screen row 1.
TEST_F(PictureViewerTest, EightBitRowsThreeWideHaveOnePaddingByteAndStandUpright) {
    // First row in the file lands on screen row 1 (height - 1), the second above it on row 0.
    const auto file = eight_bit(3, 2).bytes({1, 2, 3, 99, 4, 5, 6, 98}).build();
    const PictureOutcome outcome = show(file);
    EXPECT_EQ(outcome.mode, DisplayMode::Vga13h);
    EXPECT_EQ(console.mode(), DisplayMode::Vga13h);
    EXPECT_EQ(pixels(1, 4), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(pixels(0, 4), (std::vector<int>{4, 5, 6, 0}));
    EXPECT_EQ(pixels(2, 4), (std::vector<int>{0, 0, 0, 0}));
}

// Ten 1-bit pixels need 2 bytes and the row is padded to 4. The first row reads 1,0,1,1,0,0,0,1
// from 0b10110001, then 0,1 from the top two bits of 0b01111111; column 10 stays 0.
TEST_F(PictureViewerTest, OneBitRowsTenWideReadTwoBytesAndTwoPaddingBytesMostSignificantBitFirst) {
    BitmapBuilder file;
    file.file_header().windows_header(10, 2, 1).entry(0, 0, 0).entry(255, 255, 255);
    file.bytes(
        {0b1011'0001, 0b0111'1111, 0xFF, 0xFF});  // only bits 7 and 6 of the second byte show
    file.bytes({0b0100'1000, 0b1000'0000, 0xFF, 0xFF});
    show(file.build());
    EXPECT_EQ(console.mode(), DisplayMode::Vga11h);
    EXPECT_EQ(pixels(1, 11), (std::vector<int>{1, 0, 1, 1, 0, 0, 0, 1, 0, 1, 0}));
    EXPECT_EQ(pixels(0, 11), (std::vector<int>{0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0}));
}

// Five 4-bit pixels need 2.5 bytes, rounded up to 3 and padded to 4. 0x1F gives 1 and 15, 0x23
// gives 2 and 3, and 0x4E gives only 4. A 4-bit picture sets mode 12h.
TEST_F(PictureViewerTest, FourBitRowsFiveWideReadThreeBytesHighNibbleFirstAndOnePaddingByte) {
    BitmapBuilder file;
    file.file_header().windows_header(5, 2, 4).ramp_table(16);
    file.bytes({0x1F, 0x23, 0x4E, 0x77});  // the low nibble E of the third byte is not drawn
    file.bytes({0x56, 0x78, 0x9A, 0x77});
    show(file.build());
    EXPECT_EQ(console.mode(), DisplayMode::Vga12h);
    EXPECT_EQ(pixels(1, 6), (std::vector<int>{1, 15, 2, 3, 4, 0}));
    EXPECT_EQ(pixels(0, 6), (std::vector<int>{5, 6, 7, 8, 9, 0}));
}

// Three 3-byte pixels take 9 bytes, padded to 12. The averages are rounded down: (30+60+90)/3 =
// 60, white gives 255, and (0+1+1)/3 gives 0. The palette becomes a grey ramp in which index i is
// i/4 in 6 bits, so 60 is 15, 3 is 0, 4 is 1 and 255 is 63.
TEST_F(PictureViewerTest, TwentyFourBitPixelsUseTheGreyRampIndexOfTheirAverage) {
    BitmapBuilder file;
    file.file_header().windows_header(3, 1, 24);
    file.bytes({30, 60, 90, 255, 255, 255, 0, 1, 1, 7, 7, 7});  // three pixels and 3 padding bytes
    show(file.build());
    EXPECT_EQ(console.mode(), DisplayMode::Vga13h);
    EXPECT_EQ(pixels(0, 4), (std::vector<int>{60, 255, 0, 0}));
    EXPECT_EQ(screen().palette(60), (Rgb6{15, 15, 15}));
    EXPECT_EQ(screen().palette(3), (Rgb6{0, 0, 0}));
    EXPECT_EQ(screen().palette(4), (Rgb6{1, 1, 1}));
    EXPECT_EQ(screen().palette(255), (Rgb6{63, 63, 63}));
}

// Entry arguments are in file order blue, green, red, so entry(255, 128, 3) gives red 3/4 = 0,
// green 32 and blue 63. The ramp numbers its own 14 entries from 0, so palette 15 is ramp entry
// 13: red 242/4, green 52/4 = 13, blue 13/4 = 3.
TEST_F(PictureViewerTest, TableEntriesAreDividedByFourRoundedDown) {
    BitmapBuilder file;
    file.file_header().windows_header(1, 1, 4).entry(255, 128, 3).entry(7, 0, 255).ramp_table(14);
    show(file.build());
    EXPECT_EQ(screen().palette(0), (Rgb6{0, 32, 63}));
    EXPECT_EQ(screen().palette(1), (Rgb6{63, 0, 1}));
    EXPECT_EQ(screen().palette(15), (Rgb6{(255 - 13) / 4, 13, 3}));
}

TEST_F(PictureViewerTest, EightBitTablesLoadAll256Entries) {
    show(eight_bit(1, 1).build());
    for (int n = 0; n < 256; ++n) {
        // For example, n = 65 gives red 190/4 = 47, green (260 mod 256)/4 = 1 and blue 16.
        const Rgb6 expected{static_cast<std::uint8_t>((255 - n) / 4),
                            static_cast<std::uint8_t>((4 * n % 256) / 4),
                            static_cast<std::uint8_t>(n / 4)};
        EXPECT_EQ(screen().palette(static_cast<std::uint8_t>(n)), expected) << "entry " << n;
    }
}

// A compression field value paired with the label the outcome should report for it.
struct LabelCase {
    std::uint32_t compression;
    std::string_view label;
};

// Compression values other than 0, 1 and 2 report an empty label but still draw. Row 1 of the text
// screen is where the label goes, as the other-depths test shows.
TEST_F(PictureViewerTest, TheCompressionLabelIsPrintedBeforeTheModeChangeWipesIt) {
    const LabelCase cases[] = {{0, "None"},
                               {1, "Run Length - 8 Bits"},
                               {2, "Run Length - 4 Bits"},
                               {3, ""},
                               {0xFFFFFFFF, ""}};
    for (const LabelCase& test : cases) {
        SCOPED_TRACE(test.compression);
        // Returns to text first, so each case makes the same change into mode 13h.
        console.select_mode(DisplayMode::Text);
        const PictureOutcome outcome = show(eight_bit(1, 1, test.compression).u8(9).build());
        EXPECT_EQ(outcome.label, test.label);
        // The mode change reset the text screen, so the label printed before it is gone.
        EXPECT_EQ(text_row(1), "");
        EXPECT_EQ(console.mode(), DisplayMode::Vga13h);
        EXPECT_EQ(screen().pixel(0, 0), 9);
    }
}

// Width 4 at 8 bits is exactly one 4-byte row, so all four bytes are pixels and column 4 stays 0.
TEST_F(PictureViewerTest, RunLengthDataIsDrawnUndecoded) {
    // Decoded, 03 05 would be three pixels of index 5; undecoded it is the pixels 3 and 5.
    show(eight_bit(4, 1, 1).bytes({3, 5, 0, 1}).build());
    EXPECT_EQ(pixels(0, 5), (std::vector<int>{3, 5, 0, 1, 0}));
}

// A 12-byte core header has 3-byte table entries, where false drops the fourth byte, and no
// compression field, so no label. entry(4, 8, 12) becomes {12/4, 8/4, 4/4} = {3, 2, 1}. The 1-bit
// row 0b101 gives 1, 0, 1.
TEST_F(PictureViewerTest, TwelveByteHeadersHaveThreeByteEntriesUnsignedSizesAndNoLabel) {
    BitmapBuilder file;
    file.file_header().core_header(3, 1, 1).entry(4, 8, 12, false).entry(252, 128, 64, false);
    file.bytes({0b1010'0000, 0, 0, 0});
    const PictureOutcome outcome = show(file.build());
    EXPECT_TRUE(outcome.header_known);
    EXPECT_EQ(outcome.label, "");
    EXPECT_EQ(console.mode(), DisplayMode::Vga11h);
    EXPECT_EQ(screen().palette(0), (Rgb6{3, 2, 1}));
    EXPECT_EQ(screen().palette(1), (Rgb6{16, 32, 63}));
    EXPECT_EQ(pixels(0, 4), (std::vector<int>{1, 0, 1, 0}));

    // A 24-bit picture's pixels start right after the 12-byte header, at offset 26.
    BitmapBuilder grey;
    // The offset is 14 file-header bytes plus 12 header bytes, with no table at 24 bits. Three
    // equal bytes of 3 average to index 3.
    grey.file_header().core_header(1, 1, 24).bytes({3, 3, 3, 0});
    show(grey.build());
    EXPECT_EQ(screen().pixel(0, 0), 3);

    // Sizes are unsigned: 65535 rows, of which the last in the file is the top screen row.
    BitmapBuilder tall;
    // A 16-bit height of 0xFFFF would be -1 if it were signed; here it is 65535 rows, each one
    // 8-bit pixel padded to 4 bytes.
    tall.file_header().core_header(1, 0xFFFF, 8).ramp_table(256, false);
    // 65534 zero rows come first; the last file row holds 77 and lands on screen row 0.
    tall.repeat(0, 4 * (0xFFFF - 1)).bytes({77, 0, 0, 0});
    show(tall.build());
    EXPECT_EQ(screen().pixel(0, 0), 77);
}

// A depth the viewer has no mode for, whether it comes in a core header, and the text expected on
// row 1 afterwards.
struct UnshownDepthCase {
    std::uint16_t bits_per_pixel;
    bool core_header;
    std::string_view text_row_1;
};

// Depths 16, 32, 2 and 0 set no mode. The 40-byte header still prints its "None" label on row 1,
// while the core header prints nothing.
TEST_F(PictureViewerTest, OtherDepthsLeaveTheTextScreenWithTheLabel) {
    const UnshownDepthCase cases[] = {
        {16, false, "None"}, {32, false, "None"}, {2, false, "None"},
        {0, false, "None"},  {16, true, ""},      {32, true, ""},
    };
    for (const UnshownDepthCase& test : cases) {
        SCOPED_TRACE(test.bits_per_pixel);
        console.set_colours(plain_colours);
        // This line is printed before showing, so an empty row 2 and the expected row 1 prove that
        // the screen was cleared before the label.
        console.print_line("left over");
        BitmapBuilder file;
        file.file_header();
        if (test.core_header) {
            file.core_header(2, 2, test.bits_per_pixel);
        } else {
            file.windows_header(2, 2, test.bits_per_pixel);
        }
        file.repeat(0x55, 64);
        const PictureOutcome outcome = show(file.build());
        EXPECT_EQ(outcome.mode, DisplayMode::Text);
        EXPECT_EQ(console.mode(), DisplayMode::Text);
        EXPECT_EQ(text_row(1), test.text_row_1);
        EXPECT_EQ(text_row(2), "");
    }
}

// entry(40, 80, 120) and entry(4, 8, 12) are whole entries. Entry 2 gets blue 200 and green 100,
// and its missing red reads as 0, giving {0, 25, 50}. Entry 3 and all pixels are beyond the end,
// so they read as zeros.
TEST_F(PictureViewerTest, TruncatedFilesReadZerosForWhatIsMissing) {
    // The table stops inside entry 2 (its red byte is missing); the pixels stop inside row 2.
    BitmapBuilder file;
    file.file_header().windows_header(2, 3, 8).entry(40, 80, 120).entry(4, 8, 12).u8(200).u8(100);
    auto bytes = file.build();
    const PictureOutcome cut_in_table = show(bytes);
    EXPECT_EQ(cut_in_table.mode, DisplayMode::Vga13h);
    EXPECT_EQ(screen().palette(1), (Rgb6{3, 2, 1}));
    EXPECT_EQ(screen().palette(2), (Rgb6{0, 25, 50}));
    EXPECT_EQ(screen().palette(3), (Rgb6{}));
    EXPECT_TRUE(all_pixels_zero());

    BitmapBuilder rows;
    // The 2-wide 8-bit rows pad to 4 bytes. File row 0 (1, 2) goes to screen row 2. File row 1 has
    // only its first byte 3 and lands on row 1 as 3, 0. File row 2 is wholly missing and gives
    // zeros on row 0.
    rows.file_header().windows_header(2, 3, 8).ramp_table(256).bytes({1, 2, 0, 0, 3});
    show(rows.build());
    EXPECT_EQ(pixels(2, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(pixels(1, 2), (std::vector<int>{3, 0}));
    EXPECT_EQ(pixels(0, 2), (std::vector<int>{0, 0}));

    // A file cut inside its info header still sets the mode its depth asks for.
    BitmapBuilder header_only;
    // The header stops right after the bit count of 4, the header size 40, width 1, height 1 and
    // planes 1 having been written.
    header_only.file_header().u32(40).i32(1).i32(1).u16(1).u16(4);
    EXPECT_EQ(show(header_only.build()).mode, DisplayMode::Vga12h);
}

// Palette 1 is ramp entry 1, giving {254/4, 4/4, 1/4} = {63, 1, 0}. That palette loads and the
// mode is set, but the 0x77 bytes would have marked the screen if any row had been drawn.
TEST_F(PictureViewerTest, ZeroOrNegativeSizesDrawNothingButSetModeAndPalette) {
    const std::pair<std::int32_t, std::int32_t> sizes[] = {{0, 2},  {2, 0}, {-2, 2},
                                                           {2, -2}, {0, 0}, {-1, -1}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        BitmapBuilder file;
        file.file_header().windows_header(width, height, 4).ramp_table(16).repeat(0x77, 64);
        show(file.build());
        EXPECT_EQ(console.mode(), DisplayMode::Vga12h);
        EXPECT_EQ(screen().palette(1), (Rgb6{63, 1, 0}));
        EXPECT_TRUE(all_pixels_zero());
    }
}

TEST_F(PictureViewerTest, HugeDeclaredSizesShowTheTopLeftOfWhatTheFileHolds) {
    // 30000 x 30000: the rows that reach the screen lie far beyond the end of this file.
    show(eight_bit(30000, 30000).repeat(0x42, 200000).build());
    EXPECT_EQ(console.mode(), DisplayMode::Vga13h);
    EXPECT_TRUE(all_pixels_zero());

    // 30000 wide, 2 high: only the first 320 pixels of each row reach the screen.
    auto wide = eight_bit(30000, 2);
    for (int x = 0; x < 30000; ++x) {
        wide.u8(static_cast<std::uint8_t>(x % 251));
    }
    wide.repeat(5, 30000);
    show(wide.build());
    EXPECT_EQ(screen().pixel(0, 1), 0);
    EXPECT_EQ(screen().pixel(250, 1), 250);
    // 319 mod 251 is 68, which checks that the 320th pixel is read from the right place in the
    // row.
    EXPECT_EQ(screen().pixel(319, 1), 319 % 251);
    EXPECT_EQ(screen().pixel(319, 0), 5);
}

// A file of any declared size that exists only as a rule: header bytes, then pixel bytes computed
// from their offset. It counts what the viewer reads.
class SyntheticPicture final : public PictureBytes {
public:
    // Holds only the header and the declared size. Each read is served byte by byte from the rule,
    // and every byte asked for is counted, read more than once or not.
    SyntheticPicture(std::vector<std::uint8_t> header, std::uint64_t size_bytes)
        : m_header(std::move(header)), m_size_bytes(size_bytes) {}
    std::uint64_t size_bytes() const override { return m_size_bytes; }
    void read_at(std::uint64_t offset, std::span<std::uint8_t> bytes) override {
        m_bytes_read += bytes.size();
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            bytes[n] = byte_at(offset + n);
        }
    }
    std::uint64_t bytes_read() const { return m_bytes_read; }
    // Pixel bytes: the file row number plus the byte's position in the row divided by 3.
    static std::uint8_t pixel_byte(std::uint64_t row, std::uint64_t byte_in_row) {
        // All three bytes of a pixel share byte_in_row / 3, so blue, green and red are equal and
        // the grey average is that value, taken mod 256.
        return static_cast<std::uint8_t>(row + byte_in_row / 3);
    }
    // 30000 pixels of 3 bytes each is 90000, a multiple of 4, so there is no row padding.
    static constexpr std::uint64_t stride = 30000 * 3;

private:
    // Header bytes come first, offsets at or past the declared size read as 0, and the rest is
    // pixel data indexed by row and position from the end of the header.
    std::uint8_t byte_at(std::uint64_t offset) const {
        if (offset < m_header.size()) {
            return m_header[offset];
        }
        if (offset >= m_size_bytes) {
            return 0;
        }
        const std::uint64_t data = offset - m_header.size();
        return pixel_byte(data / stride, data % stride);
    }
    std::vector<std::uint8_t> m_header;
    std::uint64_t m_size_bytes;
    std::uint64_t m_bytes_read = 0;
};

TEST_F(PictureViewerTest, AFullThirtyThousandSquarePictureIsReadOnlyWhereItReachesTheScreen) {
    BitmapBuilder header;
    header.file_header().windows_header(30000, 30000, 24);
    // 90000 bytes times 30000 rows is about 2.7 GB, plus the header.
    const std::uint64_t size_bytes = header.size() + SyntheticPicture::stride * 30000;
    SyntheticPicture picture(header.build(), size_bytes);
    draw_picture(console, picture);
    ASSERT_EQ(console.mode(), DisplayMode::Vga13h);
    // Screen row y shows file row 29999 - y; a pixel's three bytes are equal, so it is its own
    // index.
    for (const auto& [x, y] : {std::pair{0, 0}, {319, 0}, {0, 199}, {319, 199}, {123, 45}}) {
        // At (123, 45), file row 29954 and byte 369 give 29954 + 123 = 30077, which is 125 mod
        // 256.
        const auto file_row = static_cast<std::uint64_t>(29999 - y);
        EXPECT_EQ(screen().pixel(x, y),
                  SyntheticPicture::pixel_byte(file_row, 3 * static_cast<std::uint64_t>(x)))
            << x << ", " << y;
    }
    // 200 rows of 320 pixels: nowhere near the 2.7 GB the header declares.
    EXPECT_LE(picture.bytes_read(), 2'000'000U);
}

TEST_F(PictureViewerTest, TheFileHeadersDataOffsetIsIgnored) {
    BitmapBuilder file;
    // The file header claims the pixels start at offset 2000. The viewer reads them right after
    // the table instead, so 11 and 12 show and the 21, 22 written at offset 2000 do not.
    file.file_header(2000).windows_header(2, 1, 8).ramp_table(256).bytes({11, 12, 0, 0});
    file.repeat(0, 2000 - file.size()).bytes({21, 22, 0, 0});
    show(file.build());
    EXPECT_EQ(pixels(0, 2), (std::vector<int>{11, 12}));
}

TEST_F(PictureViewerTest, LongerHeadersShowAsTheFortyByteKindWithTheTableAfterThem) {
    for (const std::uint32_t header_size : {108U, 124U}) {
        SCOPED_TRACE(header_size);
        BitmapBuilder file;
        // The fourth argument is compression 1 and the fifth is the header size; header_tail fills
        // the header out to that size. The table then follows the header, so entry 1 (0, 0, 200)
        // gives red 50.
        file.file_header().windows_header(2, 1, 8, 1, header_size).header_tail(header_size);
        file.entry(0, 0, 0).entry(0, 0, 200).repeat(0, 254 * 4).bytes({1, 1, 0, 0});
        const PictureOutcome outcome = show(file.build());
        EXPECT_TRUE(outcome.header_known);
        EXPECT_EQ(outcome.label, "Run Length - 8 Bits");
        EXPECT_EQ(screen().palette(1), (Rgb6{50, 0, 0}));
        EXPECT_EQ(pixels(0, 2), (std::vector<int>{1, 1}));
    }
    // Only the low 16 bits of the size field count.
    BitmapBuilder high_bits;
    // 0x00010028 has low 16 bits of 0x28, which is 40, so it is taken as the 40-byte header.
    high_bits.file_header().windows_header(1, 1, 8, 0, 0x0001'0028).ramp_table(256).u8(9);
    EXPECT_TRUE(show(high_bits.build()).header_known);
    EXPECT_EQ(screen().pixel(0, 0), 9);
}

TEST_F(PictureViewerTest, OtherHeaderSizesShowNothing) {
    // 0xFFFFFFD8 has low 16 bits of 0xFFD8, which is not a drawn size, so it is refused like the
    // others. Refused headers leave text mode and print no label.
    for (const std::uint32_t header_size : {0U, 16U, 52U, 56U, 64U, 125U, 0xFFFF'FFD8U}) {
        SCOPED_TRACE(header_size);
        console.select_mode(DisplayMode::Text);
        BitmapBuilder file;
        file.file_header().windows_header(2, 2, 8, 0, header_size).repeat(1, 2048);
        const PictureOutcome outcome = show(file.build());
        EXPECT_FALSE(outcome.header_known);
        EXPECT_EQ(console.mode(), DisplayMode::Text);
        EXPECT_EQ(text_row(1), "");
    }
}

TEST_F(PictureViewerTest, ShowingAgainInTheSameModeStartsFromABlankScreenAndDefaultPalette) {
    // Both pictures use mode 13h, so no mode change happens between them. Pixel (1, 0) of the
    // first picture going back to 0 shows that the screen was cleared anyway.
    show(eight_bit(3, 1).bytes({7, 7, 7, 0}).build());
    BitmapBuilder grey;
    grey.file_header().windows_header(1, 1, 24).bytes({0, 0, 0, 0});
    show(grey.build());
    EXPECT_EQ(screen().pixel(1, 0), 0);
    EXPECT_TRUE(all_pixels_zero());
}

// Pictures of many shapes against the plain reference viewer: every pixel, the palette, the mode.
TEST_F(PictureViewerTest, MatchesThePlainViewerOnPicturesOfManyShapes) {
    // A fixed seed makes every run draw the same pictures.
    std::mt19937 random(12345);
    const int depths[] = {1, 4, 8, 24};
    // Up to 700 wide, rows are read in blocks; far wider ones one visible part at a time.
    const std::pair<int, int> sizes[] = {{1, 1},     {3, 2},   {5, 3},    {7, 9},     {31, 4},
                                         {33, 5},    {319, 7}, {321, 3},  {330, 210}, {639, 2},
                                         {641, 481}, {700, 3}, {3100, 5}, {70000, 2}};
    for (const int bits : depths) {
        for (const auto& [width, height] : sizes) {
            for (const bool truncated : {false, true}) {
                SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(width) + " x " +
                             std::to_string(height) + (truncated ? ", truncated" : ""));
                BitmapBuilder file;
                file.file_header().windows_header(width, height, static_cast<std::uint16_t>(bits));
                // Paletted depths have 2^bits table entries; 24-bit has none.
                const int entries = bits == 24 ? 0 : 1 << bits;
                // Each row is rounded up to whole 32-bit words. For example, width 5 at 4 bits
                // gives (20 + 31) / 32 x 4 = 4 bytes.
                const std::size_t stride =
                    (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 *
                    4;
                std::size_t data = static_cast<std::size_t>(entries) * 4 +
                                   stride * static_cast<std::size_t>(height);
                if (truncated) {
                    // Keeps two thirds of the table and pixels, so truncated cases end partway
                    // through the data.
                    data = data * 2 / 3;
                }
                for (std::size_t n = 0; n < data; ++n) {
                    file.u8(static_cast<std::uint8_t>(random()));
                }
                const std::vector<std::uint8_t> bytes = file.build();
                show(bytes);
                const testing::ReferenceScreen expected = testing::reference_show(bytes);
                ASSERT_EQ(console.mode(), expected.mode);
                EXPECT_TRUE(screen().pixels() == expected.screen.pixels());
                for (int n = 0; n < 256; ++n) {
                    ASSERT_EQ(screen().palette(static_cast<std::uint8_t>(n)),
                              expected.screen.palette(static_cast<std::uint8_t>(n)));
                }
            }
        }
    }
}

// A scratch directory that is removed afterwards.
class ScratchDirectory {
public:
    // The name takes a random_device number under the temporary directory. The destructor uses the
    // error_code overload so that a failed removal does not throw, and copying is deleted so only
    // one object removes the tree.
    ScratchDirectory() {
        m_path = fs::temp_directory_path() /
                 ("trevalo-viewer-test-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_path);
    }
    ~ScratchDirectory() {
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Draws through the path overload. The missing name is not created, the empty file keeps its size
// and write time, and the directory itself shows nothing. Afterwards the directory holds only
// EMPTY.BMP.
TEST_F(PictureViewerTest, MissingEmptyAndUnreadablePathsShowNothingAndCreateNothing) {
    ScratchDirectory scratch;
    const fs::path missing = scratch.path() / "INTRO.BMP";
    draw_picture(console, missing.string());
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(console.mode(), DisplayMode::Text);

    const fs::path empty = scratch.path() / "EMPTY.BMP";
    { std::ofstream create(empty); }
    const auto written = fs::last_write_time(empty);
    draw_picture(console, empty.string());
    EXPECT_EQ(fs::file_size(empty), 0U);
    EXPECT_EQ(fs::last_write_time(empty), written);
    EXPECT_EQ(console.mode(), DisplayMode::Text);

    draw_picture(console, scratch.path().string());
    EXPECT_EQ(console.mode(), DisplayMode::Text);
    EXPECT_EQ(text_row(1), "");
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 1);
}

// The same bytes written to disk through the path overload must give what the in-memory tests
// give.
TEST_F(PictureViewerTest, AFileOnDiskShowsAsItsBytesInMemoryDo) {
    ScratchDirectory scratch;
    const fs::path path = scratch.path() / "PIC.BMP";
    const auto file = eight_bit(2, 2).bytes({1, 2, 0, 0, 3, 4, 0, 0}).build();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
    }
    draw_picture(console, path.string());
    EXPECT_EQ(console.mode(), DisplayMode::Vga13h);
    EXPECT_EQ(pixels(1, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(pixels(0, 2), (std::vector<int>{3, 4}));
}

// File names are matched without regard to letter case, as on DOS; a name spelt exactly wins.
TEST_F(PictureViewerTest, ThePictureIsFoundWhateverTheLetterCaseOfItsName) {
    const auto write = [](const fs::path& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    };
    ScratchDirectory scratch;
    // Skips where the filesystem folds letter case, since the three differently spelt files below
    // would then be one file.
    if (!testing::names_differ_by_case(scratch.path())) {
        GTEST_SKIP() << "names differing only in letter case are one file here";
    }
    // Only the lower-case name exists, so the upper-case request finds it by letter-case matching.
    write(scratch.path() / "intro.bmp", eight_bit(1, 1).bytes({7, 0, 0, 0}).build());
    draw_picture(console, (scratch.path() / "INTRO.BMP").string());
    ASSERT_EQ(console.mode(), DisplayMode::Vga13h);
    EXPECT_EQ(screen().pixel(0, 0), 7);

    write(scratch.path() / "Intro.Bmp", eight_bit(1, 1).bytes({9, 0, 0, 0}).build());
    // With intro.bmp, Intro.Bmp and INTRO.BMP all present, the exact spelling is shown, giving
    // pixel 5.
    write(scratch.path() / "INTRO.BMP", eight_bit(1, 1).bytes({5, 0, 0, 0}).build());
    draw_picture(console, (scratch.path() / "INTRO.BMP").string());
    EXPECT_EQ(screen().pixel(0, 0), 5);
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 3);
}

// Real files nobody here wrote: each is shown or refused, matching the plain viewer where the
// declared size lets the plain viewer run in reasonable time.
TEST_F(PictureViewerTest, TheBmpsuiteFilesShowOrAreRefusedLikeThePlainViewer) {
    const fs::path corpus = TREVALO_BMPSUITE_DIR;
    ASSERT_TRUE(fs::is_directory(corpus)) << "the BMP Suite files belong at " << corpus;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (entry.path().extension() != ".bmp") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        // Each file starts from text mode, so a refused file is compared from the same state as
        // the reference.
        console.select_mode(DisplayMode::Text);
        draw_picture(console, entry.path().string());
        MemoryPictureBytes header_bytes(bytes);
        const auto header = read_bitmap_header(header_bytes);
        // Files whose header cannot be read are always compared. Otherwise the width x height
        // product, computed in 64 bits, must stay under 20 million.
        const bool plain_viewer_can_run =
            !header ||
            static_cast<std::int64_t>(header->width_pixels) * header->height_pixels < 20'000'000;
        if (plain_viewer_can_run) {
            const testing::ReferenceScreen expected = testing::reference_show(bytes);
            EXPECT_EQ(console.mode(), expected.mode);
            EXPECT_TRUE(screen().pixels() == expected.screen.pixels());
        }
    }
    EXPECT_GT(files, 0);
}

// The viewer draws whole rows at once; a row plot must leave what single-pixel plots would.
TEST(VgaRowPlotTest, MatchesSinglePixelPlotsClippingAndMaskingIncluded) {
    // Values above 1 and 15 check that a row plot masks each value as a single plot would in 2-
    // and 16-colour modes.
    const std::vector<std::uint8_t> row = {0x11, 0x22, 0x33, 0xF4, 0x05, 0xFF, 0x80};
    // The placements start left of the screen, run past the right and bottom edges, and start
    // below and above it.
    const std::tuple<DisplayMode, int, int> placements[] = {
        {DisplayMode::Vga12h, 0, 0},     {DisplayMode::Vga12h, -3, 5},
        {DisplayMode::Vga12h, 636, 479}, {DisplayMode::Vga11h, 2, 1},
        {DisplayMode::Vga13h, 315, 199}, {DisplayMode::Vga13h, -7, 3},
        {DisplayMode::Vga13h, 320, 3},   {DisplayMode::Vga13h, 4, 200},
        {DisplayMode::Vga13h, 4, -1},
    };
    for (const auto& [mode, x, y] : placements) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        VgaScreen rows;
        VgaScreen singles;
        rows.set_mode(mode);
        singles.set_mode(mode);
        rows.plot_row(x, y, row);
        for (std::size_t n = 0; n < row.size(); ++n) {
            singles.plot(x + static_cast<int>(n), y, row[n]);
        }
        EXPECT_TRUE(rows.pixels() == singles.pixels());
    }
}

}  // namespace
}  // namespace trevalo
