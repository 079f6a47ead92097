// The Axis squadron menu's constant data: its eight German units and their set-up parameters.
#pragma once

#include <array>
#include <string_view>

#include "shell/launch.hpp"
#include "squadron/mission_setup.hpp"

namespace trevalo {

struct AxisUnit {
    int choice = 1;               // the number typed at the prompt that selects the row
    std::string_view entry;       // the unit's line on the menu page
    LaunchVariant launch = LaunchVariant::SquadronDaytime;  // whichever path the set-up took
    SetupParameters setup;
};

inline constexpr int axis_history_group = 4;
inline constexpr int axis_setup_pause_seconds = 3;

// The Axis copy names the folder by the code in capitals, the slot restore by the code in small
// letters; folder names are found without regard to letter case, so both reach the same folder.
constexpr SetupParameters axis_setup(std::string_view code, std::string_view slot_folder,
                                     PageNote note = PageNote::None) {
    return {.code = code,
            .marker_name = code,
            .pause_seconds = axis_setup_pause_seconds,
            .base_set = BaseSet::Axis,
            .type_set = TypeSet::None,
            .copy_form = CopyForm::Axis,
            .copy_name = code,
            .slot_folder = slot_folder,
            .page_note = note};
}

// The rows in menu order; choices are compared in the reverse order, 8 first. The entry texts keep
// their double spaces.
// clang-format off
inline constexpr std::array<AxisUnit, 8> axis_units = {{
    {1, "1. II./JG52 Bf109E-1", LaunchVariant::SquadronDaytime,   axis_setup("JG52", "jg52")},
    {2, "2. II./JG26 Bf109E-3", LaunchVariant::SquadronDaytime,   axis_setup("JG26", "jg26")},
    {3, "3. III./JG3 Bf109E-4", LaunchVariant::SquadronDaytime,   axis_setup("JG3",  "jg3")},
    {4, "4. II./ZG26 Bf110C-1", LaunchVariant::SquadronDaytime,   axis_setup("ZG26", "zg26")},
    {5, "5. I./ZG52  Bf110C-2", LaunchVariant::SquadronDaytime,   axis_setup("ZG52", "zg52")},
    {6, "6. IV./JG2  Bf109D-1", LaunchVariant::SquadronNightTime, axis_setup("JG2",  "jg2")},
    {7, "7. ZG1(NVS) Bf110C-1", LaunchVariant::SquadronNightTime, axis_setup("ZG1",  "zg1")},
    {8, "8. 7./StG2  Ju87B",    LaunchVariant::SquadronDaytime,   axis_setup("STG2", "stg2", PageNote::DiveSiren)},
}};
// clang-format on

// The row whose choice equals the number exactly, testing 8 down to 1; null when none does.
const AxisUnit* find_axis_unit(float choice);

}  // namespace trevalo
