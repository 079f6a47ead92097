// The flow a unit runs once chosen, from a menu or from the command line: history page, set-up,
// phase, launch.
#pragma once

#include "console/console.hpp"
#include "launch/launch_variant.hpp"
#include "shell/shell.hpp"
#include "squadron/given_answers.hpp"
#include "squadron/squadrons.hpp"

namespace trevalo {

// The chosen unit's flow from its history page to the launch: its own screens where its row has
// them, the standard flow otherwise; a question answered beforehand in `answers` is not asked.
// The marker is forgotten when a line failed before the launch. Returns when the game has ended.
Status run_unit_flow(Console& console, Shell& shell, const GameLauncher& launch,
                     const Squadron& squadron, GivenAnswers& answers);

// History page, squadron set-up, phase selection, and the launch of the row; returns when the
// game has ended.
Status run_standard_squadron_flow(Console& console, Shell& shell, const GameLauncher& launch,
                                  const Squadron& squadron, const GivenAnswers& answers = {});

// A command line that failed before the launch leaves the set-up incomplete: the squadron's marker
// is removed if it has arrived, so that the next run sets the squadron up afresh. Any other end of
// the flow passes unchanged.
Status forget_incomplete_setup(Shell& shell, std::string_view marker_name, Status status);

}  // namespace trevalo
