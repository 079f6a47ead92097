// The program's main flow: intro, main menu, the chosen mode; and how a run's end is reported.
#pragma once

#include <string>

#include "console/console.hpp"
#include "console/exit_status.hpp"
#include "shell/shell.hpp"

namespace trevalo {

// Intro picture, quotations page, main menu and the chosen mode. Returns when the mode is done.
Status run_main_flow(Console& console, Shell& shell);

struct ProgramEnd {
    ExitStatus exit_status = ExitStatus::Success;
    std::string message;  // one line for standard error once the terminal is restored, if any
};

// Runs the main flow and turns its end into the process's exit status: 0 after a normal end or a
// break, 255 after a fatal error, 3 when a command line failed or KOV.EXE could not be put in
// place (each after its report on the screen, in colours that can be read), 1 when the keyboard
// input ended, 4 when a program could not be started. The message repeats the report for standard
// error.
ProgramEnd run_program(Console& console, Shell& shell);

}  // namespace trevalo
