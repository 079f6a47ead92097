// The operation phase selection: the phase page, its choice, and the command lines that make the
// chosen phase's mission slot files the active ones.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "shell/shell.hpp"

namespace trevalo {

// The phase page and its question, then the chosen phase's command lines; with a phase given
// beforehand (one that phase_exists), its command lines without the page. Returns with 0 on 0 in
// force and a black screen.
Status run_phase_selection(Console& console, Shell& shell,
                           std::optional<int> given_phase = std::nullopt);

// Whether the number is one of the phases the page offers.
bool phase_exists(int number);

// Every phase's command lines, highest phase first: what the installation check looks for.
std::vector<std::string_view> all_phase_command_lines();

}  // namespace trevalo
