// The program's main flow: intro, main menu, the chosen mode; and how a run's end is reported.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/launcher.hpp"
#include "console/console.hpp"
#include "console/exit_status.hpp"
#include "launch/launch_variant.hpp"
#include "shell/shell.hpp"
#include "squadron/given_answers.hpp"

namespace trevalo {

struct Squadron;

// The picture the intro shows, in the data directory.
inline constexpr std::string_view intro_picture = "INTRO.BMP";

// Where a run starts and how its launch ends: from the intro and the main menu, or at the mode or
// unit given beforehand (on the command line), skipping the intro and every menu answered.
struct RunRequest {
    std::optional<LaunchVariant> open_mode;  // an open launch at once
    const Squadron* squadron = nullptr;      // this unit's flow, from its history page on
    GivenAnswers answers;                    // the unit's later questions answered beforehand
    GameStart game_start = GameStart::Start;
};

// Intro picture, quotations page, main menu and the chosen mode, or the request's mode or unit
// straight away. Returns when the mode is done.
Status run_main_flow(Console& console, Shell& shell, RunRequest& request);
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
ProgramEnd run_program(Console& console, Shell& shell, RunRequest& request);
ProgramEnd run_program(Console& console, Shell& shell);

}  // namespace trevalo
