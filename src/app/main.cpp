// The trevalo program: takes over the terminal and runs the mission manager in the working directory.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/launcher.hpp"
#include "app/main_flow.hpp"
#include "app/system_setup.hpp"
#include "platform/terminal_frontend.hpp"
#include "shell/leftovers.hpp"

int main(int argc, char** /*argv*/) {
    if (argc > 1) {
        std::fputs("trevalo: takes no arguments; start it in the add-on's data directory\n", stderr);
        return 2;
    }
    // A run that was killed may have left KOV.EXE aside or a copy's temporary file: put right first.
    std::error_code directory_error;
    const std::vector<std::string> leftovers = trevalo::clear_leftovers(
        std::filesystem::current_path(directory_error), trevalo::game_program);
    std::string error;
    auto frontend = trevalo::TerminalFrontend::open(error);
    if (!frontend) {
        std::fprintf(stderr, "trevalo: %s\n", error.c_str());
        return 2;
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
    return end.exit_status;
}
