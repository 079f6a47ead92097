// Writes the picture viewer fuzzer's seed corpus: small crafted files of every kind the viewer
// knows and some it refuses, plus copies of any files named after the output folder.
// Usage: trevalo_picture_seeds OUT_DIRECTORY [FILE...]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/bitmap_builder.hpp"

namespace {

using trevalo::testing::BitmapBuilder;

// Each seed pairs a file name without its ".bmp" ending with the builder holding its bytes. In BMP
// each row of pixels is padded to four bytes, so the counts given to repeat follow from the sizes.
// For example, a 10-pixel one-bit row is 2 bytes padded to 4, and 3 rows make the 12 bytes of
// one_bit_10x3. A 3-pixel eight-bit row is 3 bytes padded to 4, and 3 rows make 12.
std::vector<std::pair<std::string, BitmapBuilder>> crafted_files() {
    std::vector<std::pair<std::string, BitmapBuilder>> files;
    const auto add = [&](std::string name, BitmapBuilder file) {
        files.emplace_back(std::move(name), std::move(file));
    };
    BitmapBuilder one_bit;
    one_bit.file_header()
        .windows_header(10, 3, 1)
        .entry(0, 0, 0)
        .entry(255, 255, 255)
        .repeat(0xA5, 12);
    add("one_bit_10x3", one_bit);
    BitmapBuilder four_bit;
    four_bit.file_header().windows_header(5, 4, 4).ramp_table(16).repeat(0x1F, 16);
    add("four_bit_5x4", four_bit);
    BitmapBuilder eight_bit;
    eight_bit.file_header().windows_header(3, 3, 8).ramp_table(256).repeat(0x42, 12);
    add("eight_bit_3x3", eight_bit);
    BitmapBuilder rle;
    // The fourth header argument is the BMP compression: 1 is run-length coding for eight-bit
    // pixels, and 2 for four-bit pixels in the next seed.
    rle.file_header().windows_header(4, 2, 8, 1).ramp_table(256).bytes({3, 5, 0, 1, 2, 9, 0, 0});
    add("eight_bit_rle", rle);
    BitmapBuilder rle4;
    rle4.file_header().windows_header(4, 2, 4, 2).ramp_table(16).bytes({3, 0x5A, 0, 1, 2, 9, 0, 0});
    add("four_bit_rle", rle4);
    BitmapBuilder grey;
    // At 24 bits each row of three pixels is 9 bytes padded to 12, so the two rows are written as
    // two separate 12-byte runs.
    grey.file_header().windows_header(3, 2, 24).bytes(
        {30, 60, 90, 1, 2, 3, 250, 251, 252, 0, 0, 0});
    grey.bytes({0, 0, 0, 9, 9, 9, 100, 0, 200, 0, 0, 0});
    add("grey_3x2", grey);
    BitmapBuilder core;
    core.file_header().core_header(3, 2, 8).ramp_table(256, false).repeat(7, 8);
    add("core_eight_bit", core);
    BitmapBuilder core_one;
    core_one.file_header()
        .core_header(9, 2, 1)
        .entry(1, 2, 3, false)
        .entry(4, 5, 6, false)
        .repeat(0xF0, 8);
    add("core_one_bit", core_one);
    BitmapBuilder v4;
    // 108 and 124 are the sizes of the BMP version 4 and version 5 info headers, so header_tail
    // fills the bytes beyond the basic header.
    v4.file_header().windows_header(2, 2, 8, 0, 108).header_tail(108).ramp_table(256).repeat(3, 8);
    add("v4_header", v4);
    BitmapBuilder v5;
    v5.file_header()
        .windows_header(2, 2, 4, 0, 124)
        .header_tail(124)
        .ramp_table(16)
        .repeat(0x12, 8);
    add("v5_header", v5);
    BitmapBuilder sixteen;
    sixteen.file_header().windows_header(2, 2, 16).repeat(0x11, 8);
    add("sixteen_bit", sixteen);
    // The declared size is far beyond the 4096 pixel bytes actually present, so the viewer must
    // cope with a file much shorter than its header claims.
    BitmapBuilder huge;
    huge.file_header().windows_header(30000, 30000, 24).repeat(0x80, 4096);
    add("huge_declared", huge);
    BitmapBuilder negative;
    negative.file_header().windows_header(-4, -4, 8).ramp_table(256).repeat(1, 16);
    add("negative_size", negative);
    BitmapBuilder truncated;
    truncated.file_header().windows_header(8, 8, 8).ramp_table(100);
    add("truncated_table", truncated);
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: trevalo_picture_seeds OUT_DIRECTORY [FILE...]\n", stderr);
        return 2;
    }
    // Errors from creating the folder are not reported here; a folder that cannot be made shows up
    // as a failed write of the first seed below, which returns 1.
    const std::filesystem::path directory = argv[1];
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    for (const auto& [name, file] : crafted_files()) {
        // Seeds are written in binary, so no byte is translated. Checking the stream after the
        // write also catches a file that could not be opened.
        std::ofstream out(directory / (name + ".bmp"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data().data()),
                  static_cast<std::streamsize>(file.size()));
        if (!out) {
            std::fprintf(stderr, "trevalo_picture_seeds: cannot write into %s\n", argv[1]);
            return 1;
        }
    }
    // Extra files keep their own file names and overwrite any seed of the same name. The first
    // copy that fails stops the program with status 1.
    for (int index = 2; index < argc; ++index) {
        const std::filesystem::path source = argv[index];
        std::filesystem::copy_file(source, directory / source.filename(),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "trevalo_picture_seeds: cannot copy %s\n", argv[index]);
            return 1;
        }
    }
    return 0;
}
