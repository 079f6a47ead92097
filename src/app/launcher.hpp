// The game launcher: banner page, game directory, the variant's KOV.EXE, start of the game.
#pragma once

#include "console/console.hpp"
#include "launch/launch_variant.hpp"
#include "shell/shell.hpp"

namespace trevalo {

// Shows the variant's banner, moves to the game directory, puts the variant's KOV.EXE in place and
// starts the game; returns when it has ended. Stops with a Refused report, leaving KOV.EXE as it
// was and the game not started, when the variant's KOV.EXE is missing or could not be put in place;
// with CannotStart, before any change either, when the variant is a DOS program with no emulator or
// display to start it.
Status launch_game(Console& console, Shell& shell, LaunchVariant variant);

// The variant's program, relative to the game directory: "SQUADATA\BIN\OPENDAY\KOV.EXE".
std::string_view variant_program(LaunchVariant variant);

}  // namespace trevalo
