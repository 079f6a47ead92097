// The Allied squadron menu: its page, the text answer, and the flows of its twelve squadrons.
#pragma once

#include <string_view>

#include "console/console.hpp"
#include "launch/launch_variant.hpp"
#include "shell/shell.hpp"
#include "squadron/given_answers.hpp"
#include "squadron/squadrons.hpp"

namespace trevalo {

// The Allied menu page, its text answer "1" to "12", and the chosen squadron's flow up to the
// launch; returns when the game has ended.
Status run_allied_squadron_menu(Console& console, Shell& shell, const GameLauncher& launch);

// The flow of No.37 (night operations) or of No.110 and No.103 (day or night): a squadron whose row
// has special texts. The day-or-night question takes its answer from `answers` when one is given.
Status run_special_allied_flow(Console& console, Shell& shell, const GameLauncher& launch,
                               const Squadron& squadron, GivenAnswers& answers);

// The Allied row whose menu number equals the text exactly, testing "12" down to "1"; null when
// none does.
const Squadron* find_allied_squadron(std::string_view answer);

// The day-or-night texts of a code; null for a code without them.
const DayOrNightTexts* find_day_or_night_texts(std::string_view code);

}  // namespace trevalo
