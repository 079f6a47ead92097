// Answers given before a run (on the command line) in place of the pages that would ask for them.
#pragma once

#include <cstdint>
#include <optional>

namespace trevalo {

// The two answers of the day-or-night question.
enum class StartMode : std::uint8_t { Day, Night };

struct GivenAnswers {
    std::optional<int> phase;             // 1 to 3: the phase page is not shown
    std::optional<StartMode> start_mode;  // the start-mode page and its question are not shown
    // Set by a flow that came to the day-or-night question, asked or answered by start_mode: a
    // unit set up afresh never comes to it.
    bool start_mode_asked = false;
};

}  // namespace trevalo
