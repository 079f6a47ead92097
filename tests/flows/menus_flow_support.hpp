// Pieces of the squadron menus' flow tests: window rows of boxed pages, the phase's command
// lines, and the timeline's words for a screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "squadron/allied_menu.hpp"
#include "squadron/axis_menu.hpp"
#include "support/flow_timeline.hpp"

namespace trevalo::menus_testing {

// One run of a menu on the headless front end, with a recording shell and launcher, all logged in
// one timeline. Script the answers with typist before calling allied() or axis().
struct MenuRun : testing::TimelineRun {
    Status allied() {
        return run_allied_squadron_menu(console, shell, testing::recording_launcher(timeline));
    }
    Status axis() {
        return run_axis_squadron_menu(console, shell, testing::recording_launcher(timeline));
    }
    // Marks a squadron's marker file as present with content.
    void set_up_already(const std::string& marker) { recorded.marker_contents[marker] = true; }
};

using testing::row_content;
using testing::show;

inline constexpr std::string_view phase_screen = "show Operation Phases | Choose Phase >> | key";

// Characters, not bytes, of a UTF-8 text.
inline std::size_t characters(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) {
        count += (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U ? 1 : 0;
    }
    return count;
}

// A framed line as a window row reads: "   ║ ", the text, spaces to column 74, "║".
inline std::string framed(std::string_view text) {
    return "   ║ " + std::string(text) + std::string(69 - characters(text), ' ') + "║";
}
inline const std::string top =
    "   ╔══════════════════════════════════════════════════════════════════════╗";
inline const std::string bottom =
    "   ╚══════════════════════════════════════════════════════════════════════╝";
inline const std::string blank =
    "   ║                                                                      ║";

inline std::vector<std::string> phase_lines(int phase) {
    switch (phase) {
        case 1:
            return {R"(run copy phase\26may\*.* ..)", "run del *.2qm", "run del *.3qm",
                    "run ren ????????.1qm ????????.sqm"};
        case 2:
            return {R"(run copy phase\29may\*.* ..)", "run del *.1qm", "run del *.3qm",
                    "run ren ????????.2qm ????????.sqm"};
        default:
            return {R"(run copy phase\2jun\*.* ..)", "run del *.1qm", "run del *.2qm",
                    "run ren ????????.3qm ????????.sqm"};
    }
}

inline void append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
}

}  // namespace trevalo::menus_testing
