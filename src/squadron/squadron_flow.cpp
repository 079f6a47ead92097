// The flow that both menus run for a unit without special screens of its own.
#include "squadron/squadron_flow.hpp"

#include "squadron/catalogue.hpp"
#include "squadron/phase_selection.hpp"

namespace trevalo {

Status run_standard_squadron_flow(Console& console, Shell& shell, const GameLauncher& launch,
                                  const Squadron& squadron) {
    TREVALO_TRY(show_squadron_history_page(console, squadron.history_group, squadron.code()));
    // Which path the set-up took changes nothing that follows: every unit goes on to its phase.
    TREVALO_TRY(run_squadron_setup(console, shell, squadron.setup));
    TREVALO_TRY(run_phase_selection(console, shell));
    return launch(squadron.launch);
}

}  // namespace trevalo
