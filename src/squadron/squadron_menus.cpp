// The squadron menus (to come).
#include "squadron/squadron_menus.hpp"

namespace trevalo {

Status run_allied_squadron_menu(Console& /*console*/, Shell& /*shell*/, const GameLauncher& /*launch*/) { return {}; }
Status run_axis_squadron_menu(Console& /*console*/, Shell& /*shell*/, const GameLauncher& /*launch*/) { return {}; }

}  // namespace trevalo
