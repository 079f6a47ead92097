// The COMSPEC interpreter the shell honours on this system.
#pragma once

#include <optional>
#include <string>

namespace trevalo {

// COMSPEC from the environment when it is set and not empty: an empty one counts as none, as
// "SET COMSPEC=" removes the variable on DOS. On Windows the system's own cmd.exe counts as none
// too: COMSPEC always names it there, and it cannot start a DOS program on 64-bit Windows, so the
// built-in interpreter serves there as it does elsewhere.
std::optional<std::string> comspec_interpreter();

}  // namespace trevalo
