// The game launcher (to come).
#include "app/launcher.hpp"

namespace trevalo {

Status launch_game(Console& /*console*/, Shell& /*shell*/, LaunchVariant /*variant*/) { return {}; }

}  // namespace trevalo
