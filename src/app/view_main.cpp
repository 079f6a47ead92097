// The trevalo-view tool: shows a bitmap exactly as the intro would, in the terminal or as a PNG.
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/exit_status.hpp"
#include "console/headless_frontend.hpp"
#include "intro/bitmap_reader.hpp"
#include "intro/picture_viewer.hpp"
#include "intro/png_export.hpp"
#include "platform/command_options.hpp"
#include "platform/terminal_frontend.hpp"

namespace {

using trevalo::exit_code;
using trevalo::ExitStatus;

// Main checks each entry by its long name alone; "version" has no short letter, and only "output"
// takes a value, which main reads from the parsed option's value.
constexpr std::array<trevalo::CommandOption, 3> options = {{
    {.long_name = "help", .short_name = 'h'},
    {.long_name = "version"},
    {.long_name = "output", .short_name = 'o', .takes_value = true},
}};

// Printed on standard output by --help; the static_assert below keeps its exit-status numbers in
// step with exit_code.
constexpr std::string_view usage_text =
    "Usage: trevalo-view [--help] [--version] FILE [-o OUT.png]\n"
    "Shows a BMP picture as trevalo's intro shows it: in the terminal until a key is pressed, or\n"
    "written to OUT.png. The file's name is found without regard to letter case.\n"
    "\n"
    "  -o, --output OUT.png  write the picture as a PNG file instead of showing it\n"
    "  -h, --help            show this help and exit\n"
    "      --version         show the version and exit\n"
    "\n"
    "Exit status: 0 shown or written, 1 no picture (a missing file, a depth or header the\n"
    "viewer does not draw, a PNG that cannot be written), 2 a usage error or no terminal,\n"
    "5 a terminal or locale the picture cannot be shown in.\n";
// The usage names the statuses by their numbers.
static_assert(exit_code(ExitStatus::Success) == 0 && exit_code(ExitStatus::Failure) == 1 &&
              exit_code(ExitStatus::Usage) == 2 && exit_code(ExitStatus::UnsuitableTerminal) == 5);

// picture is the sole operand as typed, used in every message; png is set only when -o was given,
// and its presence is what chooses PNG export over the terminal.
struct Arguments {
    std::string picture;
    std::optional<std::string> png;
};

// Why a picture path cannot be read, for the one line on standard error.
std::string unreadable_reason(const std::filesystem::path& path) {
    // The error_code overload keeps status from throwing; a failed lookup yields a status that
    // exists() rejects, so any lookup failure reports "no such file".
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        return "no such file";
    }
    if (std::filesystem::is_directory(status)) {
        return "is a directory";
    }
    // A regular file reaches the last reason: it exists but FilePictureBytes::open still failed on
    // it.
    if (!std::filesystem::is_regular_file(status)) {
        return "not a regular file";
    }
    return "cannot be opened for reading";
}

// Why a picture drew nothing: its header or its depth, with the compression label it printed.
std::string refusal_reason(trevalo::PictureBytes& bytes, const trevalo::PictureOutcome& outcome) {
    // The reason starts as a header problem and becomes a depth problem only when the outcome says
    // the header was understood; the header is then read again to name its depth, e.g. "a depth
    // the viewer does not draw (3 bits per pixel)".
    std::string reason = "a header the viewer does not read";
    if (outcome.header_known) {
        reason = "a depth the viewer does not draw";
        if (const std::optional<trevalo::BitmapHeader> header =
                trevalo::read_bitmap_header(bytes)) {
            reason += " (" + std::to_string(header->bits_per_pixel) + " bits per pixel)";
        }
    }
    // The label is appended to either reason whenever draw_picture left one in the outcome.
    if (!outcome.label.empty()) {
        reason += ", compression \"" + std::string(outcome.label) + "\"";
    }
    return reason;
}

// Draws the picture on a framebuffer of its own and writes it out; silent when all went well.
int write_png(trevalo::PictureBytes& bytes, const Arguments& arguments) {
    // A headless frontend needs no terminal, so export works where show_in_terminal could not open
    // one.
    trevalo::HeadlessFrontend frontend;
    trevalo::Console console(frontend);
    const trevalo::PictureOutcome outcome = trevalo::draw_picture(console, bytes);
    // A console still in text mode after draw_picture is taken as nothing drawn, so there is no
    // framebuffer picture to export.
    if (console.mode() == trevalo::DisplayMode::Text) {
        std::fprintf(stderr, "trevalo-view: %s: %s; no PNG written\n", arguments.picture.c_str(),
                     refusal_reason(bytes, outcome).c_str());
        return exit_code(ExitStatus::Failure);
    }
    // A set result carries the error text; an empty one means the file was written.
    if (const auto error = trevalo::write_framebuffer_png(console.vga_screen(), *arguments.png)) {
        std::fprintf(stderr, "trevalo-view: %s: %s\n", arguments.png->c_str(), error->c_str());
        return exit_code(ExitStatus::Failure);
    }
    return exit_code(ExitStatus::Success);
}

// Shows the picture in the terminal until a key is pressed.
int show_in_terminal(trevalo::PictureBytes& bytes) {
    std::string error;
    ExitStatus exit_status = ExitStatus::Success;
    // On failure open fills error and exit_status, so the exit code comes from the frontend rather
    // than being fixed here.
    auto frontend = trevalo::TerminalFrontend::open(error, exit_status);
    if (!frontend) {
        std::fprintf(stderr, "trevalo-view: %s (use -o OUT.png without a terminal)\n",
                     error.c_str());
        return exit_code(exit_status);
    }
    trevalo::Console console(*frontend);
    trevalo::draw_picture(console, bytes);
    // With 0 seconds wait sets no deadline and blocks until a key or closed input; closed input
    // gives status 1.
    const trevalo::Status waited = console.wait(0);
    // The frontend is closed on both the key and the closed-input path before the exit code is
    // chosen.
    frontend->close();
    return exit_code(waited.ok() ? ExitStatus::Success : ExitStatus::Failure);
}

}  // namespace

int main(int argc, char** argv) {
    const trevalo::ParsedCommand command = trevalo::parse_command_options(argc, argv, options);
    // The parser's own error comes first, and later checks fill error only while it is empty, so
    // the first problem found is the one reported.
    std::string error = command.error;
    Arguments arguments;
    bool help = false;
    bool version = false;
    for (const trevalo::CommandOptionValue& option : command.options) {
        const std::string_view name = option.long_name;
        help = help || name == "help";
        version = version || name == "version";
        // Each -o overwrites png with its value, so the last one given is kept, while the first
        // repeat records the error.
        if (name == "output") {
            if (arguments.png && error.empty()) {
                error = "option '-o' given twice";
            }
            arguments.png = option.value;
        }
    }
    // Operands are counted only when no error was found and neither --help nor --version was
    // asked, so those need no file; "a.bmp b.bmp" reports "unexpected argument 'b.bmp'".
    if (error.empty() && !help && !version) {
        if (command.operands.empty()) {
            error = "no picture file given";
        } else if (command.operands.size() > 1) {
            error = "unexpected argument '" + command.operands[1] + "'";
        }
    }
    // Any error outranks --help and --version and exits with the usage status.
    if (!error.empty()) {
        std::fprintf(stderr, "trevalo-view: %s\nTry 'trevalo-view --help' for more information.\n",
                     error.c_str());
        return exit_code(ExitStatus::Usage);
    }
    // --help is answered before --version when both are given.
    if (help) {
        std::fputs(usage_text.data(), stdout);
        return exit_code(ExitStatus::Success);
    }
    if (version) {
        std::printf("trevalo-view %s\n", TREVALO_VERSION);
        return exit_code(ExitStatus::Success);
    }
    // Exactly one operand is certain here, since every other case has already returned.
    arguments.picture = command.operands.front();
    // The file is opened and diagnosed under the path found ignoring letter case, while messages
    // keep the name as typed.
    const std::filesystem::path path =
        trevalo::find_ignoring_letter_case(std::filesystem::path(arguments.picture));
    const std::unique_ptr<trevalo::FilePictureBytes> bytes = trevalo::FilePictureBytes::open(path);
    if (!bytes) {
        std::fprintf(stderr, "trevalo-view: %s: %s%s\n", arguments.picture.c_str(),
                     unreadable_reason(path).c_str(), arguments.png ? "; no PNG written" : "");
        return exit_code(ExitStatus::Failure);
    }
    return arguments.png ? write_png(*bytes, arguments) : show_in_terminal(*bytes);
}
