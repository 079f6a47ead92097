// The flow that both menus run for a unit without special screens of its own.
#include "squadron/squadron_menus.hpp"

#include "squadron/catalogue.hpp"
#include "squadron/phase_selection.hpp"

namespace trevalo {

Status run_standard_squadron_flow(Console& console, Shell& shell, const GameLauncher& launch,
                                  int history_group, const SetupParameters& parameters,
                                  LaunchVariant variant) {
    TREVALO_TRY(show_squadron_history_page(console, history_group, parameters.code));
    // Which path the set-up took changes nothing that follows: every unit goes on to its phase.
    if (auto outcome = run_squadron_setup(console, shell, parameters); !outcome.ok()) {
        return std::move(outcome).stop();
    }
    TREVALO_TRY(run_phase_selection(console, shell));
    return launch(variant);
}

}  // namespace trevalo
