// The Allied squadron menu: its page, the text answer, and the chosen squadron's flow.
#pragma once

#include <string_view>

#include "console/console.hpp"
#include "launch/launch_variant.hpp"
#include "shell/shell.hpp"
#include "squadron/squadrons.hpp"

namespace trevalo {

// The Allied menu page, its text answer (a row's menu number, "1" to "12"), and the chosen
// squadron's flow up to the launch; returns when the game has ended.
Status run_allied_squadron_menu(Console& console, Shell& shell, const GameLauncher& launch);

// The Allied row whose menu number equals the text exactly, testing "12" down to "1"; null when
// none does.
const Squadron* find_allied_squadron(std::string_view answer);

}  // namespace trevalo
