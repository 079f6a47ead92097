// The Allied and Axis squadron menus: choose a unit, set up its files, pick a phase, launch.
#pragma once

#include "console/console.hpp"
#include "shell/launch.hpp"
#include "shell/shell.hpp"
#include "squadron/mission_setup.hpp"

namespace trevalo {

// The Allied menu page, its text answer "1" to "12", and the chosen squadron's flow up to the
// launch; returns when the game has ended.
Status run_allied_squadron_menu(Console& console, Shell& shell, const GameLauncher& launch);
// The Axis menu page, its number answer 1 to 8, and the chosen unit's flow up to the launch.
Status run_axis_squadron_menu(Console& console, Shell& shell, const GameLauncher& launch);

// A command line that failed before the launch leaves the set-up incomplete: the squadron's marker
// is removed if it has arrived, so that the next run sets the squadron up afresh. Any other end of
// the flow passes unchanged.
Status forget_incomplete_setup(Shell& shell, std::string_view marker_name, Status status);

// The flow most units share once chosen: history page, squadron set-up, phase selection, launch.
Status run_standard_squadron_flow(Console& console, Shell& shell, const GameLauncher& launch,
                                  int history_group, const SetupParameters& parameters,
                                  LaunchVariant variant);

}  // namespace trevalo
