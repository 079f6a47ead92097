// The operation phase page, its choice loop, and the command lines that activate the chosen phase.
#include "squadron/phase_selection.hpp"

#include <array>

#include "console/boxed_page.hpp"
#include "console/menu_question.hpp"

namespace trevalo {
namespace {

// The phase page, rows 1 to 22; add a row by adding a line (each must fill the box exactly). The
// first phase's description sits two columns in, the others one.
// These texts are the program's fixed wording, spelling included; do not correct them.
// clang-format off
constexpr std::array phase_page = {
    top_border(),
    framed_text(27, "Operation Phases",        title_colours),
    blank_framed(),
    framed_text(25, "1. 26th to 28th May"),
    blank_framed(),
    framed("Bombardment and surrender of Calais, Ostend and Zeebrugge. Dynamo",     2),
    framed("starts and the Begians surrender. Large scale bombing of Trevalo",      2),
    framed("town and harbour. Continuous but thin RAF patrols suffer heavily",      2),
    blank_framed(),
    framed_text(23, "2. 29th May to 1st June"),
    blank_framed(),
    framed("The Trevalo perimeter is manned by British and French forces. Good",    1),
    framed("and bad weather aids and inhibits Luftwaffe operations. RAF wing",      1),
    framed("strength patrols give better but patchier cover as BEF is withdrawn",   1),
    blank_framed(),
    framed_text(25, "3. 2nd  to 4th June"),
    blank_framed(),
    framed("Much reduced perimeter manned by French rearguard. Dynamo continues",   1),
    framed("by day and night to take off French troops. Luftwaffe feints against", 1),
    framed("Britain but prepares to strike south as the evacuation ends",           1),
    blank_framed(),
    bottom_border(),
};
// clang-format on
static_assert(phase_page.size() == 22);
static_assert(all_fit(phase_page));

struct Phase {
    float number = 0.0F;  // the answer that chooses the phase
    // Copy the phase folder to the game, delete the other two phases' slot files in ascending
    // order, then make the chosen phase's slot files the active ".sqm" set.
    std::array<std::string_view, 4> command_lines;
};

// Compared in this order, highest first, for exact equality. The command lines are the program's
// fixed wording; do not correct them.
// clang-format off
constexpr std::array<Phase, 3> phases = {{
    {.number = 3.0F, .command_lines = {R"(copy phase\2jun\*.* ..)",  "del *.1qm", "del *.2qm", "ren ????????.3qm ????????.sqm"}},
    {.number = 2.0F, .command_lines = {R"(copy phase\29may\*.* ..)", "del *.1qm", "del *.3qm", "ren ????????.2qm ????????.sqm"}},
    {.number = 1.0F, .command_lines = {R"(copy phase\26may\*.* ..)", "del *.2qm", "del *.3qm", "ren ????????.1qm ????????.sqm"}},
}};
// clang-format on

constexpr MenuQuestion phase_question = {.prompt = " Choose Phase >>  ", .refusal = "Choose 1-3"};
static_assert(refusal_counts(phase_question.refusal, phases.size()));

}  // namespace

Status run_phase_selection(Console& console, Shell& shell) {
    console.clear_screen();
    console.set_colours(frame_colours);
    draw_page_lines(console, phase_page);

    TREVALO_TRY_VALUE(const Phase* const chosen,
                      ask_number_question(console, phase_question, [](float answer) {
                          return find_numbered<Phase>(phases, answer);
                      }));
    console.set_colours(hidden_colours);
    console.clear_screen();
    for (const std::string_view line : chosen->command_lines) {
        TREVALO_TRY(shell.run(line));
    }
    return {};
}

std::vector<std::string_view> all_phase_command_lines() {
    std::vector<std::string_view> lines;
    for (const Phase& phase : phases) {
        lines.insert(lines.end(), phase.command_lines.begin(), phase.command_lines.end());
    }
    return lines;
}

}  // namespace trevalo
