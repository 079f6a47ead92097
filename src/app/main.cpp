// The trevalo program: takes over the terminal and runs the mission manager in the working
// directory; --restore puts the originals kept there back, --check counts them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/main_flow.hpp"
#include "app/originals_report.hpp"
#include "app/system_setup.hpp"
#include "platform/file_copy.hpp"
#include "platform/terminal_frontend.hpp"

namespace {

constexpr int usage_status = 2;

int run_mission_manager() {
    std::string error;
    auto frontend = trevalo::TerminalFrontend::open(error);
    if (!frontend) {
        std::fprintf(stderr, "trevalo: %s\n", error.c_str());
        return usage_status;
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

int run_restore() {
    std::error_code error;
    const std::filesystem::path data_directory = std::filesystem::current_path(error);
    if (error) {
        std::fprintf(stderr, "trevalo: the working directory cannot be found: %s\n", error.message().c_str());
        return 3;
    }
    trevalo::SystemFileCopier copier;
    const trevalo::RestoreReport report = trevalo::restore_originals(data_directory, copier);
    std::fputs(trevalo::restore_report_text(report).c_str(), stdout);
    return trevalo::restore_exit_status(report);
}

int run_check() {
    std::error_code error;
    const std::filesystem::path data_directory = std::filesystem::current_path(error);
    const auto count = error ? std::nullopt : trevalo::count_kept_originals(data_directory);
    std::printf("%s\n", trevalo::kept_originals_line(count).c_str());
    return count ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc <= 1) {
        return run_mission_manager();
    }
    const std::string_view option = argv[1];
    if (argc == 2 && option == "--restore") {
        return run_restore();
    }
    if (argc == 2 && option == "--check") {
        return run_check();
    }
    std::fputs("Usage: trevalo [--restore | --check]; start it with no arguments in the add-on's data directory\n",
               stderr);
    return usage_status;
}
