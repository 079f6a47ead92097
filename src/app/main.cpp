// The trevalo program: takes over the terminal and runs the mission manager in the working directory.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/main_flow.hpp"
#include "app/system_setup.hpp"
#include "platform/terminal_frontend.hpp"

int main(int argc, char** /*argv*/) {
    if (argc > 1) {
        std::fputs("trevalo: takes no arguments; start it in the add-on's data directory\n", stderr);
        return 2;
    }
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
