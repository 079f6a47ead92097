// The Allied squadron menu's constant data: its page, its twelve squadrons and their special texts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "shell/launch.hpp"
#include "squadron/mission_setup.hpp"

namespace trevalo {

// What a squadron runs after it has been chosen.
enum class AlliedFlow : std::uint8_t {
    Standard,         // history page, squadron set-up, phase selection, launch
    NightOperations,  // No.37: its own notice, always the night-time launch
    DayOrNight,       // No.110 and No.103: their own notice, or the start-mode question
};

struct AlliedSquadron {
    std::string_view answer;  // the text typed at the prompt that selects the row
    int history_group = 1;
    AlliedFlow flow = AlliedFlow::Standard;
    LaunchVariant launch = LaunchVariant::SquadronDaytime;  // the launch of the standard paths
    SetupParameters setup;
};

inline constexpr int allied_setup_pause_seconds = 2;

// A British squadron: its folder is the code and "Sqn", its marker the code.
constexpr SetupParameters british_setup(std::string_view code, TypeSet type_set,
                                        std::string_view folder) {
    return {.code = code,
            .marker_name = code,
            .pause_seconds = allied_setup_pause_seconds,
            .base_set = BaseSet::British,
            .type_set = type_set,
            .copy_form = CopyForm::Allied,
            .copy_name = code,
            .slot_folder = folder,
            .page_note = PageNote::None};
}

// A French squadron: its folder and marker are named apart from its code.
constexpr SetupParameters french_setup(std::string_view code, std::string_view marker_name,
                                       TypeSet type_set, std::string_view folder) {
    return {.code = code,
            .marker_name = marker_name,
            .pause_seconds = allied_setup_pause_seconds,
            .base_set = BaseSet::French,
            .type_set = type_set,
            .copy_form = CopyForm::Folder,
            .copy_name = folder,
            .slot_folder = folder,
            .page_note = PageNote::None};
}

// The rows in menu order; answers are compared in the reverse order, "12" first. A new squadron
// needs a row here and an entry on the menu page.
// clang-format off
inline constexpr std::array<AlliedSquadron, 12> allied_squadrons = {{
    {"1",  1, AlliedFlow::Standard,        LaunchVariant::SquadronDaytime,   british_setup("19",  TypeSet::Fighter, "19Sqn")},
    {"2",  1, AlliedFlow::Standard,        LaunchVariant::SquadronDaytime,   british_setup("17",  TypeSet::Fighter, "17Sqn")},
    {"3",  1, AlliedFlow::Standard,        LaunchVariant::SquadronDaytime,   british_setup("264", TypeSet::Fighter, "264Sqn")},
    // Coastal Command's Hudsons fly with the fighter type set.
    {"4",  1, AlliedFlow::Standard,        LaunchVariant::SquadronDaytime,   british_setup("220", TypeSet::Fighter, "220Sqn")},
    {"5",  2, AlliedFlow::Standard,        LaunchVariant::SquadronDaytime,   british_setup("801", TypeSet::Bomber,  "801Sqn")},
    {"6",  2, AlliedFlow::Standard,        LaunchVariant::SquadronDaytime,   british_setup("825", TypeSet::Bomber,  "825Sqn")},
    {"7",  2, AlliedFlow::DayOrNight,      LaunchVariant::SquadronDaytime,   british_setup("110", TypeSet::Bomber,  "110Sqn")},
    {"8",  2, AlliedFlow::NightOperations, LaunchVariant::SquadronNightTime, british_setup("37",  TypeSet::Bomber,  "37Sqn")},
    {"9",  1, AlliedFlow::Standard,        LaunchVariant::SquadronDaytime,   british_setup("1",   TypeSet::Fighter, "1Sqn")},
    {"10", 2, AlliedFlow::DayOrNight,      LaunchVariant::SquadronDaytime,   british_setup("103", TypeSet::Bomber,  "103Sqn")},
    // GC II/8's marker and folder are not named after its code.
    {"11", 3, AlliedFlow::Standard,        LaunchVariant::SquadronDaytime,   french_setup("II8", "GC8ii", TypeSet::Fighter, "gc8ii")},
    {"12", 3, AlliedFlow::Standard,        LaunchVariant::SquadronDaytime,   french_setup("AB1", "AB1",   TypeSet::Bomber,  "ab1")},
}};
// clang-format on

constexpr bool british_folders_follow_codes() {
    for (const AlliedSquadron& squadron : allied_squadrons) {
        const SetupParameters& setup = squadron.setup;
        if (setup.copy_form == CopyForm::Allied &&
            (!setup.slot_folder.starts_with(setup.code) ||
             setup.slot_folder.substr(setup.code.size()) != "Sqn")) {
            return false;
        }
    }
    return true;
}
static_assert(british_folders_follow_codes());

// The row whose answer equals the text exactly, testing "12" down to "1"; null when none does.
const AlliedSquadron* find_allied_squadron(std::string_view answer);

// Two framed lines of a special screen.
struct TwoLines {
    std::string_view first;
    std::string_view second;
};

// No.37's night-operations notices, after a full set-up and when already set up.
struct NightOperationsTexts {
    std::string_view code;
    TwoLines set_up_notice;
    TwoLines already_notice;
};

// The screens of No.110 and No.103, which flew by day and by night. An empty start-mode line is a
// blank framed line.
struct DayOrNightTexts {
    std::string_view code;
    TwoLines set_up_notice;  // night-operations notice after a full set-up
    std::array<std::string_view, 6> start_mode_lines;
    std::string_view question;  // the day-or-night prompt, read as a number
    TwoLines day_confirmation;
    TwoLines night_confirmation;
    bool clear_after_night_confirmation = true;
};

// The texts of a code; null for a code without them.
const NightOperationsTexts* find_night_operations_texts(std::string_view code);
const DayOrNightTexts* find_day_or_night_texts(std::string_view code);

}  // namespace trevalo
