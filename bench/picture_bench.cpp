// The picture viewer against stb_image on the same files, and on files that declare huge sizes.
//
// Each "Viewer" case is one whole showing as the intro does it: open the file, read the headers,
// change mode, load the palette and draw. Each "StbImage" case decodes the same file to pixels.
// Goals: a 640 x 480 picture shows no slower than stb_image decodes it, and a picture declaring
// 30000 x 30000 pixels shows within twice the time of a 640 x 480 one.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb/stb_image.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/headless_frontend.hpp"
#include "intro/picture_viewer.hpp"
#include "support/bitmap_builder.hpp"

namespace {

namespace fs = std::filesystem;
using trevalo::testing::BitmapBuilder;

// The benchmark's pictures, written once into a temporary folder and removed at exit.
class PictureFiles {
public:
    PictureFiles() {
        m_folder = fs::temp_directory_path() /
                   ("trevalo-picture-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_folder);
        write("rgb24_640x480.bmp", picture(640, 480, 24, 921600));
        write("pal8_640x480.bmp", picture(640, 480, 8, 307200));
        // A header claiming 30000 x 30000 pixels (2.7 GB) on a file that holds 1 MB of them.
        write("rgb24_30000x30000.bmp", picture(30000, 30000, 24, 1 << 20));
        m_have_sparse_file = write_sparse("rgb24_30000x30000_sparse.bmp");
        // Real files far wider or taller than the screen: most of their bytes are never read.
        write("pal8_30000x480.bmp", picture(30000, 480, 8, 30000U * 480U));
        write("pal8_640x30000.bmp", picture(640, 30000, 8, 640U * 30000U));
        if (!m_have_sparse_file) {
            fs::remove(m_folder / "rgb24_30000x30000_sparse.bmp");
        }
    }
    ~PictureFiles() {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    PictureFiles(const PictureFiles&) = delete;
    PictureFiles& operator=(const PictureFiles&) = delete;

    std::string path(const char* name) const { return (m_folder / name).string(); }

private:
    static std::vector<std::uint8_t> picture(std::int32_t width, std::int32_t height,
                                             std::uint16_t bits, std::size_t pixel_bytes) {
        BitmapBuilder file;
        const std::uint32_t table_bytes = bits == 8 ? 1024 : 0;
        file.file_header(54 + table_bytes).windows_header(width, height, bits);
        if (bits == 8) {
            file.ramp_table(256);
        }
        std::vector<std::uint8_t> bytes = file.build();
        // Smooth gradients with some noise, like a painted picture.
        std::mt19937 random(42);
        bytes.reserve(bytes.size() + pixel_bytes);
        for (std::size_t n = 0; n < pixel_bytes; ++n) {
            bytes.push_back(static_cast<std::uint8_t>((n / 7) + (random() & 15)));
        }
        return bytes;
    }
    void write(const char* name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(m_folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    // A whole 30000 x 30000 24-bit file, 2.7 GB long but sparse where the file system allows it:
    // only the 200 rows that reach the screen hold data, and only their first 320 pixels.
    bool write_sparse(const char* name) const {
        constexpr std::uint64_t stride = 30000 * 3;
        BitmapBuilder header;
        header.file_header(54).windows_header(30000, 30000, 24);
        write(name, header.build());
        std::error_code error;
        fs::resize_file(m_folder / name, 54 + stride * 30000, error);
        if (error) {
            return false;
        }
        std::fstream out(m_folder / name, std::ios::binary | std::ios::in | std::ios::out);
        std::vector<char> row(320 * 3);
        for (std::uint64_t file_row = 30000 - 200; file_row < 30000; ++file_row) {
            for (std::size_t n = 0; n < row.size(); ++n) {
                row[n] = static_cast<char>(file_row + n / 3);
            }
            out.seekp(static_cast<std::streamoff>(54 + file_row * stride));
            out.write(row.data(), static_cast<std::streamsize>(row.size()));
        }
        return static_cast<bool>(out);
    }

    fs::path m_folder;
    bool m_have_sparse_file = false;
};

const PictureFiles& files() {
    static const PictureFiles pictures;
    return pictures;
}

void viewer(benchmark::State& state, const char* name) {
    const std::string path = files().path(name);
    if (!fs::exists(path)) {
        state.SkipWithError("the file system could not hold the picture");
        return;
    }
    trevalo::HeadlessFrontend frontend;
    trevalo::Console console(frontend);
    for (auto _ : state) {
        // From the text screen each time, so that every showing makes its mode change.
        console.select_mode(trevalo::DisplayMode::Text);
        trevalo::draw_picture(console, path);
        benchmark::DoNotOptimize(console.vga_screen().pixels().data());
    }
    if (console.mode() == trevalo::DisplayMode::Text) {
        state.SkipWithError("the picture was not shown");
    }
}

void stb_image(benchmark::State& state, const char* name) {
    const std::string path = files().path(name);
    for (auto _ : state) {
        int width = 0;
        int height = 0;
        int channels = 0;
        stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 0);
        if (pixels == nullptr) {
            state.SkipWithError(stbi_failure_reason());
            break;
        }
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
}

BENCHMARK_CAPTURE(viewer, Viewer_24bit_640x480, "rgb24_640x480.bmp")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(stb_image, StbImage_24bit_640x480, "rgb24_640x480.bmp")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(viewer, Viewer_8bit_640x480, "pal8_640x480.bmp")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(stb_image, StbImage_8bit_640x480, "pal8_640x480.bmp")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(viewer, Viewer_24bit_30000x30000_declared, "rgb24_30000x30000.bmp")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(viewer, Viewer_24bit_30000x30000_whole, "rgb24_30000x30000_sparse.bmp")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(viewer, Viewer_8bit_30000x480, "pal8_30000x480.bmp")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(viewer, Viewer_8bit_640x30000, "pal8_640x30000.bmp")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
