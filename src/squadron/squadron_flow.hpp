// The flow of a unit once chosen from a menu, up to the launch: the standard one, or the special
// screens its row names.
#pragma once

#include "console/console.hpp"
#include "launch/launch_variant.hpp"
#include "shell/shell.hpp"
#include "squadron/given_answers.hpp"
#include "squadron/squadrons.hpp"

namespace trevalo {

// The chosen unit's flow: history page, squadron set-up, phase selection and the launch of its
// row; No.37's night-operations notices, or the day-or-night screens of No.110 and No.103, where
// its row has them. Returns when the game has ended. A command line that failed before the launch
// leaves the set-up incomplete: the unit's marker is removed if it has arrived, so that the next
// run sets the unit up afresh, and the report says so.
Status run_squadron_flow(Console& console, Shell& shell, const GameLauncher& launch,
                         const Squadron& squadron);

// The same with questions answered beforehand (on the command line): a phase given leaves out the
// phase page, a day or night the day-or-night page, whose flow records that it came to the
// question.
Status run_squadron_flow(Console& console, Shell& shell, const GameLauncher& launch,
                         const Squadron& squadron, GivenAnswers& answers);

}  // namespace trevalo
