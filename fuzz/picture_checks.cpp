// The rules every showing of the picture viewer fuzzer is held to. Kept out of the fuzz target's
// own file so that these loops get no coverage instrumentation: libFuzzer steers by the viewer's
// code, not by the checks, and the runs stay fast.
#include "picture_checks.hpp"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "intro/bitmap_reader.hpp"
#include "support/reference_viewer.hpp"

namespace trevalo::fuzzing {
namespace {

// The reference viewer walks every declared pixel; beyond this it would make the runs slow.
constexpr std::int64_t largest_compared_pixels = 64 * 64;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

void check_showing(std::span<const std::uint8_t> file, const Console& console,
                   const PictureOutcome& outcome) {
    require(console.mode() == outcome.mode);
    const VgaScreen& screen = console.vga_screen();
    // Eight pixels at a time: none may have a bit above the mode's colour count.
    if (screen.colour_count() > 0 && screen.colour_count() < 256) {
        const auto high_bits = static_cast<std::uint8_t>(~(screen.colour_count() - 1));
        std::uint64_t pattern = 0;
        std::memset(&pattern, high_bits, sizeof pattern);
        const std::vector<std::uint8_t>& pixels = screen.pixels();
        for (std::size_t offset = 0; offset < pixels.size(); offset += sizeof pattern) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, pixels.data() + offset, sizeof eight);
            require((eight & pattern) == 0);
        }
    }

    MemoryPictureBytes bytes(file);
    const auto header = read_bitmap_header(bytes);
    require(header.has_value() == outcome.header_known);
    if (header && static_cast<std::int64_t>(header->width_pixels) * header->height_pixels <=
                      largest_compared_pixels) {
        const testing::ReferenceScreen expected =
            testing::reference_show(std::vector<std::uint8_t>(file.begin(), file.end()));
        require(expected.mode == outcome.mode);
        require(expected.label == outcome.label);
        require(expected.screen.pixels() == screen.pixels());
        for (int index = 0; index < 256; ++index) {
            require(expected.screen.palette(static_cast<std::uint8_t>(index)) ==
                    screen.palette(static_cast<std::uint8_t>(index)));
        }
    }
}

}  // namespace trevalo::fuzzing
