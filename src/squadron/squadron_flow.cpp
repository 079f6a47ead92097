// The flow that both menus run for a unit without special screens of its own.
#include "squadron/squadron_flow.hpp"

#include <string>

#include "squadron/allied_menu.hpp"
#include "squadron/catalogue.hpp"
#include "squadron/phase_selection.hpp"

namespace trevalo {

Status forget_incomplete_setup(Shell& shell, std::string_view marker_name, Status status) {
    if (status.ok() || status.stop().kind != StopKind::LineFailed) {
        return status;
    }
    Stop stop = std::move(status).stop();
    std::string marker(marker_name);
    marker += ".txt";
    if (shell.remove_file(marker)) {
        stop.detail += "; the squadron's files will be set up afresh next time";
    } else {
        stop.detail += "; " + marker + " could not be deleted: delete it before the next run";
    }
    return stop;
}

Status run_standard_squadron_flow(Console& console, Shell& shell, const GameLauncher& launch,
                                  const Squadron& squadron, const GivenAnswers& answers) {
    TREVALO_TRY(show_squadron_history_page(console, squadron.history_group, squadron.code()));
    // Which path the set-up took changes nothing that follows: every unit goes on to its phase.
    TREVALO_TRY(run_squadron_setup(console, shell, squadron.setup));
    TREVALO_TRY(run_phase_selection(console, shell, answers.phase));
    return launch(squadron.launch);
}

Status run_unit_flow(Console& console, Shell& shell, const GameLauncher& launch,
                     const Squadron& squadron, GivenAnswers& answers) {
    const Status status =
        squadron.flow() == SquadronFlow::Standard
            ? run_standard_squadron_flow(console, shell, launch, squadron, answers)
            : run_special_allied_flow(console, shell, launch, squadron, answers);
    return forget_incomplete_setup(shell, squadron.setup.marker_name, status);
}

}  // namespace trevalo
