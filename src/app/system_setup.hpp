// Builds the real shell services the program runs with, from the platform's pieces.
#pragma once

#include <memory>

#include "console/console.hpp"
#include "shell/shell.hpp"

namespace trevalo {

// The shell of this machine: COMSPEC's interpreter when it is set, otherwise the built-in one.
std::unique_ptr<Shell> make_system_shell(Console& console);

}  // namespace trevalo
