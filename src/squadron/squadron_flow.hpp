// The flow of a unit once chosen from a menu, up to the launch: the standard one, or the special
// screens its row names.
#pragma once

#include "console/console.hpp"
#include "launch/launch_variant.hpp"
#include "shell/shell.hpp"
#include "squadron/squadrons.hpp"

namespace trevalo {

// The chosen unit's flow: history page, squadron set-up, phase selection and the launch of its
// row; No.37's night-operations notices, or the day-or-night screens of No.110 and No.103, where
// its row has them. Returns when the game has ended. A command line that failed before the launch
// leaves the set-up incomplete: the unit's marker is removed if it has arrived, so that the next
// run sets the unit up afresh, and the report says so.
Status run_squadron_flow(Console& console, Shell& shell, const GameLauncher& launch,
                         const Squadron& squadron);

}  // namespace trevalo
