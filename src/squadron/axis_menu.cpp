// The Axis squadron menu: its page, the number answer, and the flow of the chosen unit.
#include "squadron/axis_menu.hpp"

#include <array>
#include <cstddef>

#include "console/boxed_page.hpp"
#include "console/menu_question.hpp"
#include "squadron/squadron_flow.hpp"

namespace trevalo {
namespace {

constexpr int entry_margin = 25;  // entries start in column 30

constexpr PageLine unit_entry(std::size_t index) {
    return framed(axis_units[index].menu_entry, entry_margin);
}

// Rows 1 to 22 of the page; the entries come from the unit rows, and a new unit needs a line here.
// These texts are the program's fixed wording, spelling included; do not correct them.
// clang-format off
constexpr std::array axis_menu_page = {
    top_border(),
    blank_framed(),
    framed_text(18, "Squadron Missions: Axis Air Forces", title_colours),
    blank_framed(),
    framed_text(31, "Fighters"),
    blank_framed(),
    unit_entry(0),
    unit_entry(1),
    unit_entry(2),
    unit_entry(3),
    unit_entry(4),
    blank_framed(),
    framed_text(28, "Night Fighters"),
    blank_framed(),
    unit_entry(5),
    unit_entry(6),
    blank_framed(),
    framed_text(31, "Bombers"),
    blank_framed(),
    unit_entry(7),
    blank_framed(),
    bottom_border(),
};
// clang-format on
static_assert(all_fit(axis_menu_page));

// Every unit's entry stands on the page exactly once.
constexpr bool every_unit_is_on_the_page() {
    for (const Squadron& unit : axis_units) {
        int lines = 0;
        for (const PageLine& line : axis_menu_page) {
            lines += line.text == unit.menu_entry ? 1 : 0;
        }
        if (lines != 1) {
            return false;
        }
    }
    return true;
}
static_assert(every_unit_is_on_the_page());

constexpr MenuQuestion gruppe_question = {.prompt = " Choose Gruppe >>  ", .refusal = "Choose 1-8"};
static_assert(refusal_counts(gruppe_question.refusal, axis_units.size()),
              "the refusal names the last of the German rows' menu numbers");

}  // namespace

const Squadron* find_axis_unit(float choice) {
    // Highest first, from the last unit's number down to 1; the first equal number chooses.
    for (std::size_t index = axis_units.size(); index > 0; --index) {
        if (choice == static_cast<float>(index)) {
            return &axis_units[index - 1];
        }
    }
    return nullptr;
}

Status run_axis_squadron_menu(Console& console, Shell& shell, const GameLauncher& launch) {
    console.clear_screen();
    console.set_colours(frame_colours);
    draw_page_lines(console, axis_menu_page);
    TREVALO_TRY_VALUE(const Squadron* const unit,
                      ask_number_question(console, gruppe_question, find_axis_unit));
    return run_squadron_flow(console, shell, launch, *unit);
}

}  // namespace trevalo
