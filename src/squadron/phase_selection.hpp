// The operation phase selection: the phase page, its choice, and the command lines that make the
// chosen phase's mission slot files the active ones.
#pragma once

#include "console/console.hpp"
#include "shell/shell.hpp"

namespace trevalo {

// Returns with 0 on 0 in force and a black screen.
Status run_phase_selection(Console& console, Shell& shell);

}  // namespace trevalo
