// The game launcher: banner page, game directory, the variant's KOV.EXE, start of the game.
#pragma once

#include "console/console.hpp"
#include "shell/launch.hpp"
#include "shell/shell.hpp"

namespace trevalo {

Status launch_game(Console& console, Shell& shell, LaunchVariant variant);

}  // namespace trevalo
