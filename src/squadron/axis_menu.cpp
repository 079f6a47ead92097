// The Axis squadron menu: its page, the number answer, and the flow of the chosen unit.
#include "squadron/axis_menu.hpp"

#include "console/boxed_page.hpp"
#include "squadron/squadron_menus.hpp"

namespace trevalo {
namespace {

constexpr int entry_margin = 25;  // entries start in column 30

// Rows 1 to 22 of the page; a new unit needs its entry line here and its row in axis_units.
// clang-format off
constexpr std::array<PageLine, 22> axis_menu_page = {
    top_border(),
    blank_framed(),
    framed_text(18, "Squadron Missions: Axis Air Forces", 18, title_colours),
    blank_framed(),
    framed_text(31, "Fighters",       31),
    blank_framed(),
    framed(axis_units[0].entry, entry_margin),
    framed(axis_units[1].entry, entry_margin),
    framed(axis_units[2].entry, entry_margin),
    framed(axis_units[3].entry, entry_margin),
    framed(axis_units[4].entry, entry_margin),
    blank_framed(),
    framed_text(28, "Night Fighters", 28),
    blank_framed(),
    framed(axis_units[5].entry, entry_margin),
    framed(axis_units[6].entry, entry_margin),
    blank_framed(),
    framed_text(31, "Bombers",        32),
    blank_framed(),
    framed(axis_units[7].entry, entry_margin),
    blank_framed(),
    bottom_border(),
};
// clang-format on
static_assert(all_fit(axis_menu_page));

constexpr bool choices_follow_rows() {
    for (std::size_t index = 0; index < axis_units.size(); ++index) {
        if (axis_units[index].choice != static_cast<int>(index) + 1) {
            return false;
        }
    }
    return true;
}
static_assert(choices_follow_rows());

constexpr std::string_view gruppe_prompt = " Choose Gruppe >>  ";
constexpr std::string_view wrong_gruppe_message = "Choose 1-8";

}  // namespace

const AxisUnit* find_axis_unit(float choice) {
    for (auto unit = axis_units.rbegin(); unit != axis_units.rend(); ++unit) {
        if (choice == static_cast<float>(unit->choice)) {
            return &*unit;
        }
    }
    return nullptr;
}

Status run_axis_squadron_menu(Console& console, Shell& shell, const GameLauncher& launch) {
    console.clear_screen();
    console.set_colours(frame_colours);
    draw_page_lines(console, axis_menu_page);
    console.set_colours(prompt_colours);
    const AxisUnit* unit = nullptr;
    while (unit == nullptr) {
        const auto choice = console.read_number(gruppe_prompt);
        if (!choice.ok()) {
            return choice.stop();
        }
        console.set_colours(plain_colours);
        unit = find_axis_unit(choice.value());
        if (unit == nullptr) {
            console.print_line(wrong_gruppe_message);
        }
    }
    return forget_incomplete_setup(shell, unit->setup.marker_name,
                                   run_standard_squadron_flow(console, shell, launch,
                                                              axis_history_group, unit->setup,
                                                              unit->launch));
}

}  // namespace trevalo
