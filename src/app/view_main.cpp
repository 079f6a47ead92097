// The trevalo-view tool: shows a bitmap exactly as the intro would, in the terminal or as a PNG.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/headless_frontend.hpp"
#include "intro/bitmap_reader.hpp"
#include "intro/picture_viewer.hpp"
#include "intro/png_export.hpp"
#include "platform/terminal_frontend.hpp"

namespace {

constexpr std::string_view usage = "usage: trevalo-view FILE.BMP [-o OUT.png]\n";

struct Arguments {
    std::string picture;
    std::optional<std::string> png;
};

std::optional<Arguments> parse_arguments(int argc, char** argv) {
    Arguments arguments;
    bool have_picture = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "-o") {
            if (index + 1 >= argc || arguments.png) {
                return std::nullopt;
            }
            arguments.png = argv[++index];
        } else if (!have_picture &&
                   (argument.empty() || argument.front() != '-' || argument == "-")) {
            arguments.picture = std::string(argument);
            have_picture = true;
        } else {
            return std::nullopt;
        }
    }
    if (!have_picture) {
        return std::nullopt;
    }
    return arguments;
}

// Why a picture path cannot be read, for the one line on standard error.
std::string unreadable_reason(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        return "no such file";
    }
    if (std::filesystem::is_directory(status)) {
        return "is a directory";
    }
    if (!std::filesystem::is_regular_file(status)) {
        return "not a regular file";
    }
    return "cannot be opened for reading";
}

// Draws the picture on a framebuffer of its own and writes it out; the label goes to stdout.
int write_png(trevalo::PictureBytes& bytes, const Arguments& arguments) {
    trevalo::HeadlessFrontend frontend;
    trevalo::Console console(frontend);
    const trevalo::PictureOutcome outcome = trevalo::show_picture(console, bytes);
    if (!outcome.label.empty()) {
        std::printf("%.*s\n", static_cast<int>(outcome.label.size()), outcome.label.data());
    }
    if (console.mode() == trevalo::DisplayMode::Text) {
        std::fprintf(stderr, "trevalo-view: %s: %s; no PNG written\n", arguments.picture.c_str(),
                     outcome.header_known ? "a depth the viewer does not draw"
                                          : "a header the viewer does not read");
        return 0;
    }
    if (const auto error = trevalo::write_framebuffer_png(console.vga_screen(), *arguments.png)) {
        std::fprintf(stderr, "trevalo-view: %s: %s\n", arguments.png->c_str(), error->c_str());
        return 1;
    }
    return 0;
}

// Shows the picture in the terminal until a key is pressed.
int show_in_terminal(trevalo::PictureBytes& bytes) {
    std::string error;
    int exit_status = 0;
    auto frontend = trevalo::TerminalFrontend::open(error, exit_status);
    if (!frontend) {
        std::fprintf(stderr, "trevalo-view: %s (use -o OUT.png without a terminal)\n",
                     error.c_str());
        return exit_status;
    }
    trevalo::Console console(*frontend);
    trevalo::show_picture(console, bytes);
    const trevalo::Status waited = console.wait(0);
    frontend->close();
    return waited.ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> arguments = parse_arguments(argc, argv);
    if (!arguments) {
        std::fputs(usage.data(), stderr);
        return 2;
    }
    const std::filesystem::path path(arguments->picture);
    const std::unique_ptr<trevalo::FilePictureBytes> bytes = trevalo::FilePictureBytes::open(path);
    if (!bytes) {
        std::fprintf(stderr, "trevalo-view: %s: %s\n", arguments->picture.c_str(),
                     unreadable_reason(path).c_str());
        return 1;
    }
    return arguments->png ? write_png(*bytes, *arguments) : show_in_terminal(*bytes);
}
