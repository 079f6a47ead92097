// The trevalo program: with no arguments it takes over the terminal and runs the mission manager in
// the working directory; its options print help or the version, check the installation, or put
// back the originals kept there.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/installation_check.hpp"
#include "app/launcher.hpp"
#include "app/main_flow.hpp"
#include "app/originals_report.hpp"
#include "app/system_setup.hpp"
#include "console/exit_status.hpp"
#include "launch/dos_emulator.hpp"
#include "originals/leftovers.hpp"
#include "platform/command_interpreter.hpp"
#include "platform/command_options.hpp"
#include "platform/file_copy.hpp"
#include "platform/host.hpp"
#include "platform/terminal_frontend.hpp"

namespace {

using trevalo::exit_code;
using trevalo::ExitStatus;

constexpr std::array<trevalo::CommandOption, 4> options = {{
    {.long_name = "help", .short_name = 'h'},
    {.long_name = "version"},
    {.long_name = "check"},
    {.long_name = "restore"},
}};

constexpr std::string_view usage_text =
    "Usage: trevalo [--help] [--version] [--check] [--restore]\n"
    "The mission manager of the Trevalo campaign for KOV. Start it with no arguments in the\n"
    "add-on's data directory (the TREVALO folder of the game directory).\n"
    "\n"
    "  --check    check the installation around the working directory and exit:\n"
    "             0 when nothing is wrong, 3 when a run would fail\n"
    "  --restore  put back the game's and the add-on's files that runs replaced, deleted\n"
    "             or renamed (kept in ORIGINAL\\), remove the files they added, and exit:\n"
    "             0 when all was restored, 3 when a file changed since was left alone\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "See trevalo(6) for the environment variables, the files and the exit statuses.\n";
// The usage names the statuses of --check and --restore by their numbers.
static_assert(exit_code(ExitStatus::Success) == 0 && exit_code(ExitStatus::Refused) == 3);

int run_mission_manager() {
    // A run that was killed may have left KOV.EXE aside or a copy's temporary file: put right
    // first.
    std::error_code directory_error;
    const std::vector<std::string> leftovers = trevalo::clear_leftovers(
        std::filesystem::current_path(directory_error), trevalo::game_program);
    std::string error;
    ExitStatus exit_status = ExitStatus::Success;
    auto frontend = trevalo::TerminalFrontend::open(error, exit_status);
    if (!frontend) {
        std::fprintf(stderr, "trevalo: %s\n", error.c_str());
        return exit_code(exit_status);
    }
    trevalo::Console console(*frontend);
    auto shell = trevalo::make_system_shell(console);
    const trevalo::ProgramEnd end = trevalo::run_program(console, *shell);
    frontend->close();
    for (const std::string& leftover : leftovers) {
        std::fprintf(stderr, "trevalo: left by an earlier run: %s\n", leftover.c_str());
    }
    if (!end.message.empty()) {
        std::fprintf(stderr, "trevalo: %s\n", end.message.c_str());
    }
    return exit_code(end.exit_status);
}

// The data directory is where the program was started; a working directory that cannot be found
// (removed under it) is reported in one line.
std::optional<std::filesystem::path> find_data_directory() {
    std::error_code error;
    std::filesystem::path data_directory = std::filesystem::current_path(error);
    if (error) {
        std::fprintf(stderr, "trevalo: the working directory cannot be found: %s\n",
                     error.message().c_str());
        return std::nullopt;
    }
    return data_directory;
}

int run_check() {
    const std::optional<std::filesystem::path> data_directory = find_data_directory();
    if (!data_directory) {
        return exit_code(ExitStatus::Refused);
    }
    trevalo::HostConventions host = trevalo::this_host_conventions();
    // The emulator DOS programs would be started in, looked up as the launch looks it up.
    trevalo::EmulatorChoice emulator = trevalo::choose_emulator(
        trevalo::read_emulator_settings([](const char* name) { return std::getenv(name); }, host),
        "it");
    const trevalo::CheckEnvironment environment{
        .comspec = trevalo::comspec_interpreter(),
        .emulator = emulator.command ? std::optional(emulator.command->program) : std::nullopt,
        .emulator_problem = std::move(emulator.problem),
        .available_bytes = std::nullopt,
        .host = std::move(host)};
    std::vector<trevalo::CheckItem> items =
        trevalo::check_installation(*data_directory, environment);
    items.push_back(trevalo::kept_originals_item(trevalo::count_kept_originals(*data_directory)));
    for (const trevalo::CheckItem& item : items) {
        std::printf("%s\n", trevalo::check_line(item).c_str());
    }
    std::printf("%s\n", trevalo::check_summary(items).c_str());
    return exit_code(trevalo::check_exit_status(items));
}

int run_restore() {
    const std::optional<std::filesystem::path> data_directory = find_data_directory();
    if (!data_directory) {
        return exit_code(ExitStatus::Refused);
    }
    // A run killed in the middle of a copy leaves the copy's temporary file, and one killed in a
    // launch KOV.EXE aside: put right first, as a run does, so the trees end as they began.
    const std::vector<std::string> leftovers =
        trevalo::clear_leftovers(*data_directory, trevalo::game_program);
    trevalo::SystemFileCopier copier;
    const trevalo::RestoreReport report = trevalo::restore_originals(*data_directory, copier);
    std::fputs(trevalo::restore_report_text(report).c_str(), stdout);
    for (const std::string& leftover : leftovers) {
        std::fprintf(stderr, "trevalo: left by an earlier run: %s\n", leftover.c_str());
    }
    return exit_code(trevalo::restore_exit_status(report));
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
        return exit_code(ExitStatus::Usage);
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
        return exit_code(ExitStatus::Success);
    }
    if (given("version")) {
        std::printf("trevalo %s\n", TREVALO_VERSION);
        return exit_code(ExitStatus::Success);
    }
    if (given("restore")) {
        if (given("check")) {
            std::fputs(
                "trevalo: --check and --restore go one at a time\nTry 'trevalo --help' for more "
                "information.\n",
                stderr);
            return exit_code(ExitStatus::Usage);
        }
        return run_restore();
    }
    return run_check();
}
