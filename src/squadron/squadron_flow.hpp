// The flow most units run once chosen from a menu: history page, set-up, phase, launch.
#pragma once

#include "console/console.hpp"
#include "launch/launch_variant.hpp"
#include "shell/shell.hpp"
#include "squadron/squadrons.hpp"

namespace trevalo {

// History page, squadron set-up, phase selection, and the launch of the row; returns when the
// game has ended.
Status run_standard_squadron_flow(Console& console, Shell& shell, const GameLauncher& launch,
                                  const Squadron& squadron);

// A command line that failed before the launch leaves the set-up incomplete: the squadron's marker
// is removed if it has arrived, so that the next run sets the squadron up afresh. Any other end of
// the flow passes unchanged.
Status forget_incomplete_setup(Shell& shell, std::string_view marker_name, Status status);

}  // namespace trevalo
