// The Allied and Axis squadron menus: choose a unit, set up its files, pick a phase, launch.
#pragma once

#include "console/console.hpp"
#include "shell/launch.hpp"
#include "shell/shell.hpp"

namespace trevalo {

Status run_allied_squadron_menu(Console& console, Shell& shell, const GameLauncher& launch);
Status run_axis_squadron_menu(Console& console, Shell& shell, const GameLauncher& launch);

}  // namespace trevalo
