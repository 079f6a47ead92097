// The Axis squadron menu: its page, the number answer, and the flow of the chosen unit.
#pragma once

#include "console/console.hpp"
#include "launch/launch_variant.hpp"
#include "shell/shell.hpp"
#include "squadron/squadrons.hpp"

namespace trevalo {

// The Axis menu page, its number answer 1 to 8, and the chosen unit's flow up to the launch.
Status run_axis_squadron_menu(Console& console, Shell& shell, const GameLauncher& launch);

// The German unit whose menu number equals the number exactly, testing 8 down to 1; null when
// none does.
const Squadron* find_axis_unit(float choice);

}  // namespace trevalo
