// The trevalo program: with no arguments it takes over the terminal and runs the mission manager in
// the working directory; its options print help or the version, or check the installation.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/installation_check.hpp"
#include "app/main_flow.hpp"
#include "app/program_check.hpp"
#include "app/system_setup.hpp"
#include "platform/command_options.hpp"
#include "platform/terminal_frontend.hpp"

namespace {

constexpr int usage_status = 2;

constexpr std::array<trevalo::CommandOption, 3> options = {{
    {.long_name = "help", .short_name = 'h'},
    {.long_name = "version"},
    {.long_name = "check"},
}};

constexpr std::string_view usage_text =
    "Usage: trevalo [--help] [--version] [--check]\n"
    "The mission manager of the Trevalo campaign for KOV. Start it with no arguments in the\n"
    "add-on's data directory (the TREVALO folder of the game directory).\n"
    "\n"
    "  --check    check the installation around the working directory and exit:\n"
    "             0 when nothing is wrong, 3 when a run would fail\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "See trevalo(6) for the environment variables, the files and the exit statuses.\n";

int run_mission_manager() {
    std::string error;
    int exit_status = 0;
    auto frontend = trevalo::TerminalFrontend::open(error, exit_status);
    if (!frontend) {
        std::fprintf(stderr, "trevalo: %s\n", error.c_str());
        return exit_status;
    }
    trevalo::Console console(*frontend);
    auto shell = trevalo::make_system_shell(console);
    const trevalo::ProgramEnd end = trevalo::run_program(console, *shell);
    frontend->close();
    if (!end.message.empty()) {
        std::fprintf(stderr, "trevalo: %s\n", end.message.c_str());
    }
    return end.exit_status;
}

int run_check() {
    std::error_code error;
    const std::filesystem::path data_directory = std::filesystem::current_path(error);
    if (error) {
        std::fprintf(stderr, "trevalo: the working directory cannot be found: %s\n",
                     error.message().c_str());
        return 3;
    }
    const trevalo::CheckEnvironment environment{.comspec = trevalo::comspec_from_environment(),
                                                .emulator = trevalo::find_dos_emulator(),
                                                .available_bytes = std::nullopt};
    const std::vector<trevalo::CheckItem> items =
        trevalo::check_installation(data_directory, environment);
    for (const trevalo::CheckItem& item : items) {
        std::printf("%s\n", trevalo::check_line(item).c_str());
    }
    std::printf("%s\n", trevalo::check_summary(items).c_str());
    return trevalo::check_exit_status(items);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc <= 1) {
        return run_mission_manager();
    }
    const trevalo::ParsedCommand command = trevalo::parse_command_options(argc, argv, options);
    std::string error = command.error;
    if (error.empty() && !command.operands.empty()) {
        error = "unexpected argument '" + command.operands.front() + "'";
    }
    if (!error.empty()) {
        std::fprintf(stderr, "trevalo: %s\nTry 'trevalo --help' for more information.\n",
                     error.c_str());
        return usage_status;
    }
    const auto given = [&](std::string_view name) {
        for (const trevalo::CommandOptionValue& option : command.options) {
            if (option.long_name == name) {
                return true;
            }
        }
        return false;
    };
    if (given("help")) {
        std::fputs(usage_text.data(), stdout);
        return 0;
    }
    if (given("version")) {
        std::printf("trevalo %s\n", TREVALO_VERSION);
        return 0;
    }
    return run_check();
}
