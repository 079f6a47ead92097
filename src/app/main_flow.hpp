// The program's main flow: intro, main menu, the chosen mode; and how a run's end is reported.
#pragma once

#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/exit_status.hpp"
#include "shell/shell.hpp"

namespace trevalo {

// The picture the intro shows, in the data directory.
inline constexpr std::string_view intro_picture = "INTRO.BMP";

// Intro picture, quotations page, main menu and the chosen mode. Returns when the mode is done.
Status run_main_flow(Console& console, Shell& shell);

struct ProgramEnd {
    ExitStatus exit_status = ExitStatus::Success;
    std::string message;  // one line for standard error once the terminal is restored, if any
};

// Runs the main flow and turns its end into the process's exit status: Success after a normal end
// or a break, Fatal after a fatal error, Refused when a command line failed or KOV.EXE could not be
// put in place (each after its report on the screen, in colours that can be read), Failure when the
// keyboard input ended, CannotStart when a program could not be started. The message repeats the
// report for standard error.
ProgramEnd run_program(Console& console, Shell& shell);

}  // namespace trevalo
