// The twenty squadrons, one row each: every fact that is only about one squadron, from which the
// catalogue, the history groups, both menus and the set-up are derived.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/boxed_page.hpp"
#include "console/cp437.hpp"
#include "console/strings.hpp"
#include "launch/launch_variant.hpp"
#include "squadron/history_texts.hpp"
#include "squadron/mission_setup.hpp"

namespace trevalo {

// Two framed lines of a special screen.
struct TwoLines {
    std::string_view first;
    std::string_view second;
};

// The notices of a squadron that only flew by night, after a full set-up and when already set up.
struct NightOperationsTexts {
    TwoLines set_up_notice;
    TwoLines already_notice;
};

// The screens of a squadron that flew by day and by night. An empty start-mode line is a blank
// framed line.
struct DayOrNightTexts {
    TwoLines set_up_notice;  // night-operations notice after a full set-up
    std::array<std::string_view, 6> start_mode_lines;
    std::string_view question;  // the day-or-night prompt, read as a number
    TwoLines day_confirmation;
    TwoLines night_confirmation;
    bool clear_after_night_confirmation = true;
};

// What a squadron runs after it has been chosen; derived from which special texts its row has.
enum class SquadronFlow : std::uint8_t {
    Standard,         // history page, squadron set-up, phase selection, launch
    NightOperations,  // its own notices, always the launch of its row
    DayOrNight,       // its own notice, or the start-mode question when already set up
};

struct Squadron {
    SetupParameters setup;        // its code is the squadron's code, compared exactly
    std::string_view menu_entry;  // the line on its side's menu; the number before ". " selects it
    std::string_view squad;       // the header page's three texts; squad is shown in bright white
    std::string_view aircraft;
    std::string_view bases;
    int history_group = 1;  // 1 to 4; a history page shows the code's history within its group
    HistoryLines history{};
    // The launch after a full set-up and on the standard path; the start-mode question of a
    // day-or-night squadron chooses the launch when its files were already in place.
    LaunchVariant launch = LaunchVariant::SquadronDaytime;
    const NightOperationsTexts* night_operations = nullptr;
    const DayOrNightTexts* day_or_night = nullptr;

    constexpr std::string_view code() const { return setup.code; }
    constexpr bool axis() const { return setup.base_set == BaseSet::Axis; }
    constexpr SquadronFlow flow() const {
        if (night_operations != nullptr) {
            return SquadronFlow::NightOperations;
        }
        return day_or_night != nullptr ? SquadronFlow::DayOrNight : SquadronFlow::Standard;
    }
    // The text before ". " in the menu entry: what is typed to choose the squadron.
    constexpr std::string_view menu_number() const {
        return menu_entry.substr(0, menu_entry.find(". "));
    }
};

inline constexpr int allied_setup_pause_seconds = 2;
inline constexpr int axis_setup_pause_seconds = 3;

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

// A German unit. The copy names the folder by the code in capitals, the slot restore by the code
// in small letters; folder names are found without regard to letter case, so both reach the same
// folder.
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

// These texts are the program's fixed wording, spelling included; do not correct them.
// Each is a framed line after one space of margin.
// clang-format off
inline constexpr NightOperationsTexts no37_night_operations = {
    .set_up_notice = {"Mission files set up.",
                      "All 37 squadron missions are Nightime operations"},
    .already_notice = {"Mission files already set up.",
                       "All 37 squadron missions are Nightime operations"},
};

inline constexpr DayOrNightTexts no110_day_or_night = {
    .set_up_notice = {"Mission files set up. The first mission is a Daytime op, but the",
                      "second mission is the only 110 squadron Nightime operation."},
    .start_mode_lines = {"Mission files already set up. The next mission may be a night op.",
                         "No.110 Squadron flew a night mission on 26th May (2nd mission that",
                         "day. If you start in the wrong time of day for the mission, just",
                         "exit KOV and restart the Manager choosing Daytime or Nightime at the",
                         "menu below, as required",
                         ""},
    .question = "                           Choose Day or Night>>  ",
    .day_confirmation = {"Mission files already set for Daytime mission.",
                         "Proceding to phase selection ..."},
    .night_confirmation = {"Mission files already set up for Nightime mission.",
                           "Proceding to phase selection..."},
    // No.110's night confirmation stays in view while its slot files are restored.
    .clear_after_night_confirmation = false,
};

inline constexpr DayOrNightTexts no103_day_or_night = {
    .set_up_notice = {"Mission files set up. The first mission is a Daytime op, but",
                      "some of the later missions are Nightime operations."},
    .start_mode_lines = {"Mission files already set up. The next mission may be a night op.",
                         "No.103 Squadron flew night missions on 27th May, 29th May, 30th",
                         "May, and 2nd June (3rd op that day) and 4th June.",
                         "If you start in the wrong time of day for the mission, just",
                         "exit KOV and restart the Manager choosing Daytime or Nightime at the",
                         "menu below, as required"},
    .question = "                        Choose Night or Day>>  ",
    .day_confirmation = {"Mission files already set for Daytime mission.",
                         "Proceding to phase selection ..."},
    .night_confirmation = {"Mission files already set for Nightime mission.",
                           "Proceding to phase selection ..."},
    .clear_after_night_confirmation = true,
};
// clang-format on

// The squadrons in the order the header page tests their codes, which is also the order of the
// menus: the Allied squadrons, then the German units; the counts follow from the rows. A history
// group's first row is the group's fallback. Add a squadron by adding a row here and placing its
// menu entry on its side's menu page (CODE-MAP.md has the checklist).
// The texts, other than the histories, are the program's fixed wording, spelling included; do not
// correct them.
// clang-format off
inline constexpr auto squadrons = std::to_array<Squadron>({
    {.setup = british_setup("19", TypeSet::Fighter, "19Sqn"),
     .menu_entry = "1. No.19 Squadron Spitfire mkI",
     .squad = "No.19 Squadron 11 Group RAF Fighter Command",
     .aircraft = "Vickers Supermarine Spitfire Mk Ia",
     .bases = "26th May - 4th June Hornchurch",
     .history_group = 1, .history = history_19},
    {.setup = british_setup("17", TypeSet::Fighter, "17Sqn"),
     .menu_entry = "2. No.17 Squadron Hurricane mkI",
     .squad = "No.17 Squadron 11 Group RAF Fighter Command",
     .aircraft = "Hawker Hurricane Mk Ia",
     .bases = "26th May - 4th June Hornchurch",
     .history_group = 1, .history = history_17},
    {.setup = british_setup("264", TypeSet::Fighter, "264Sqn"),
     .menu_entry = "3. No.264 Squadron Defiant mkI",
     .squad = "No.264 Squadron 11 Group RAF Fighter Command",
     .aircraft = "Bolton-Paul Defiant Mk I",
     .bases = "26th - 31st May Manston; then withdrawn from battle",
     .history_group = 1, .history = history_264},
    // Coastal Command's Hudsons fly with the fighter type set.
    {.setup = british_setup("220", TypeSet::Fighter, "220Sqn"),
     .menu_entry = "4. No.220 Squadron Hudson mkI",
     .squad = "No.220 Squadron 16 Group RAF Coastal Command",
     .aircraft = "Lockheed Hudson Mk I",
     .bases = "26th May - 3rd June Bircham Newton",
     .history_group = 1, .history = history_220},
    {.setup = british_setup("801", TypeSet::Bomber, "801Sqn"),
     .menu_entry = "5. No.801 Squadron Skua mkII",
     .squad = "No.801 Squadron Royal Navy Fleet Air Arm",
     .aircraft = "Blackburn Skua MkII",
     .bases = "26th May - 4rd June Bircham Newton",
     .history_group = 2, .history = history_801},
    {.setup = british_setup("825", TypeSet::Bomber, "825Sqn"),
     .menu_entry = "6. No.825 Squadron Swordfish mkI",
     .squad = "No.825 Squadron Royal Navy Fleet Air Arm",
     .aircraft = "Fairey Swordfish MkI",
     .bases = "26th-30th May Detling, 31st May - 3rd June Thorney Island",
     .history_group = 2, .history = history_825},
    {.setup = british_setup("110", TypeSet::Bomber, "110Sqn"),
     .menu_entry = "7. No.110 Squadron Blenheim mkIV",
     .squad = "No.110 Squadron 2 Group RAF Bomber Command",
     .aircraft = "Bristol Blenheim MkIV",
     .bases = "26th May - 4th June Wattisham",
     .history_group = 2, .history = history_110,
     .day_or_night = &no110_day_or_night},
    {.setup = british_setup("37", TypeSet::Bomber, "37Sqn"),
     .menu_entry = "8. No.37 Squadron Wellington mkIa",
     .squad = "No.37 Squadron 3 Group RAF Bomber Command",
     .aircraft = "Vickers Wellington Mk I",
     .bases = "26th May - 4th June Feltwell",
     .history_group = 2, .history = history_37,
     .launch = LaunchVariant::SquadronNightTime, .night_operations = &no37_night_operations},
    {.setup = british_setup("1", TypeSet::Fighter, "1Sqn"),
     .menu_entry = "9. No.1 Squadron Hurricane mkI",
     .squad = "No.1 Squadron 67 Wing Advanced Air Striking Force RAF",
     .aircraft = "Hawker Hurricane Mk I",
     .bases = "26th May - 2nd June Anglure, 3rd-4th May Chateaudun",
     .history_group = 1, .history = history_1},
    {.setup = british_setup("103", TypeSet::Bomber, "103Sqn"),
     .menu_entry = "10. No.103 Squadron Battle mkI",
     .squad = "No.103 Squadron 75 Wing Advanced Air Striking Force RAF",
     .aircraft = "Fairey Battle Mk I",
     .bases = "26th May-2nd June Rheges,3rd June Ouzouer, 4th June Echimes",
     .history_group = 2, .history = history_103,
     .day_or_night = &no103_day_or_night},
    // GC II/8's marker and folder are not named after its code.
    {.setup = french_setup("II8", "GC8ii", TypeSet::Fighter, "gc8ii"),
     .menu_entry = "11. GC 8/II Bloch MB152",
     .squad = "GC II/8 Groupement de Chasse 25 ZOAN Armée de l'Air",
     .aircraft = "Bloch MB.152C-1",
     .bases = "26th - 29th May La Panne, 30th May - 4th June Lympne",
     .history_group = 3, .history = history_ii8},
    {.setup = french_setup("AB1", "AB1", TypeSet::Bomber, "ab1"),
     .menu_entry = "12. Esc AB1 Vought V-156",
     .squad = "Escadrille AB1 Aéronautique Navale",
     .aircraft = "Vought V156-F",
     .bases = "26th May - 4th June Tangmere",
     .history_group = 3, .history = history_ab1},
    // The German units' menu entries keep their double spaces.
    {.setup = axis_setup("JG52", "jg52"),
     .menu_entry = "1. II./JG52 Bf109E-1",
     .squad = "II./JG52 V Fliegercorps Luftflotte 3 Luftwaffe",
     .aircraft = "Messerschmidt Bf 109E-1",
     .bases = "26th-30th May Mannheim, 31st May - 4th June Charleville",
     .history_group = 4, .history = history_jg52},
    {.setup = axis_setup("JG26", "jg26"),
     .menu_entry = "2. II./JG26 Bf109E-3",
     .squad = "II./JG26 Jadgdfleigerfuhurer 2 Luftflotte 2 Luftwaffe",
     .aircraft = "Messerschmidt Bf 109E-3",
     .bases = "26th-27th May Antwerp, 29th May - 4th June Chievres",
     .history_group = 4, .history = history_jg26},
    {.setup = axis_setup("JG3", "jg3"),
     .menu_entry = "3. III./JG3 Bf109E-4",
     .squad = "III./JG3 Jadgdfleigerfuhurer 2 Luftflotte 2 Luftwaffe",
     .aircraft = "Messerschmidt Bf 109E-4",
     .bases = "26th May - 4th June Antwerp",
     .history_group = 4, .history = history_jg3},
    {.setup = axis_setup("ZG26", "zg26"),
     .menu_entry = "4. II./ZG26 Bf110C-1",
     .squad = "II./ZG26 Jadgdfleigerfuhurer 2 Luftflotte 2 Luftwaffe",
     .aircraft = "Messerschmidt Bf 110C-1",
     .bases = "26th May - 4th June St. Trond",
     .history_group = 4, .history = history_zg26},
    {.setup = axis_setup("ZG52", "zg52"),
     .menu_entry = "5. I./ZG52  Bf110C-2",
     .squad = "I./ZG52 V Fleigercorps Luftflotte 3 Luftwaffe",
     .aircraft = "Messerschmidt Bf 110C-1",
     .bases = "26th - 30th May Mannheim, 31st May - 4th June Charleville",
     .history_group = 4, .history = history_zg52},
    {.setup = axis_setup("JG2", "jg2"),
     .menu_entry = "6. IV./JG2  Bf109D-1",
     .squad = "IV(N)./JG2 Jagdfleigerfuhrer DB Luftflotte 3 Luftwaffe",
     .aircraft = "Messerschmidt Bf 109D-1",
     .bases = "26th - 4th June Hopsten",
     .history_group = 4, .history = history_jg2,
     .launch = LaunchVariant::SquadronNightTime},
    {.setup = axis_setup("ZG1", "zg1"),
     .menu_entry = "7. ZG1(NVS) Bf110C-1",
     .squad = "Stab I./ZG1 (NVS) Jafu 2 Luftflotte 2 Luftwaffe",
     .aircraft = "Messerschmidt Bf 110C-1",
     .bases = "26th - 4th June Jever",
     .history_group = 4, .history = history_zg1,
     .launch = LaunchVariant::SquadronNightTime},
    {.setup = axis_setup("STG2", "stg2", PageNote::DiveSiren),
     .menu_entry = "8. 7./StG2  Ju87B",
     .squad = "III./StG2 VIII Fleigercorps Luftflotte 2 Luftwaffe",
     .aircraft = "Junkers Ju-87B",
     .bases = "26th - 29th May Laon, 1st - 4th June Cambrai",
     .history_group = 4, .history = history_stg2},
});
// clang-format on

// The Allied rows are the ones before the first German row (a check below keeps them together).
constexpr std::size_t count_allied_rows() {
    std::size_t count = 0;
    while (count < squadrons.size() && !squadrons[count].axis()) {
        ++count;
    }
    return count;
}
inline constexpr std::size_t allied_squadron_count = count_allied_rows();
inline constexpr std::size_t axis_unit_count = squadrons.size() - allied_squadron_count;

// Each side's rows in menu order.
inline constexpr std::span<const Squadron, allied_squadron_count> allied_squadrons =
    std::span(squadrons).first<allied_squadron_count>();
inline constexpr std::span<const Squadron, axis_unit_count> axis_units =
    std::span(squadrons).last<axis_unit_count>();

namespace squadron_checks {

constexpr bool lower_case_of(std::string_view lowered, std::string_view text) {
    if (lowered.size() != text.size()) {
        return false;
    }
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (lowered[index] != ascii_lower(text[index])) {
            return false;
        }
    }
    return true;
}

// The Allied rows are the Allied menu's, the rest the Axis menu's, each numbered from 1.
constexpr bool sides_and_menu_numbers_follow_the_rows() {
    for (std::size_t index = 0; index < squadrons.size(); ++index) {
        const Squadron& row = squadrons[index];
        const bool axis = index >= allied_squadron_count;
        const std::size_t number = axis ? index - allied_squadron_count + 1 : index + 1;
        if (row.axis() != axis || !is_decimal_of(row.menu_number(), number) ||
            !all_displayable(row.menu_entry)) {
            return false;
        }
    }
    return true;
}
static_assert(sides_and_menu_numbers_follow_the_rows());

constexpr bool codes_are_short_and_distinct() {
    for (std::size_t first = 0; first < squadrons.size(); ++first) {
        const std::string_view code = squadrons[first].code();
        if (code.empty() || code.size() > 4 || squadrons[first].setup.marker_name.empty()) {
            return false;
        }
        for (std::size_t second = first + 1; second < squadrons.size(); ++second) {
            if (squadrons[second].code() == code) {
                return false;
            }
        }
    }
    return true;
}
static_assert(codes_are_short_and_distinct());

// A British folder is the code and "Sqn"; a German unit's slot folder is its code in small letters.
constexpr bool folders_follow_codes() {
    for (const Squadron& row : squadrons) {
        const SetupParameters& setup = row.setup;
        if (setup.copy_form == CopyForm::Allied &&
            (!setup.slot_folder.starts_with(setup.code) ||
             setup.slot_folder.substr(setup.code.size()) != "Sqn")) {
            return false;
        }
        if (setup.copy_form == CopyForm::Axis && !lower_case_of(setup.slot_folder, setup.code)) {
            return false;
        }
    }
    return true;
}
static_assert(folders_follow_codes());

// Only Allied squadrons have special screens, and at most one kind. A night-operations squadron
// always launches by night; a day-or-night one by day after a full set-up, whose first mission is
// flown by day.
constexpr bool special_flows_agree() {
    for (const Squadron& row : squadrons) {
        if (row.night_operations != nullptr && row.day_or_night != nullptr) {
            return false;
        }
        if (row.axis() && row.flow() != SquadronFlow::Standard) {
            return false;
        }
        if ((row.flow() == SquadronFlow::NightOperations &&
             row.launch != LaunchVariant::SquadronNightTime) ||
            (row.flow() == SquadronFlow::DayOrNight &&
             row.launch != LaunchVariant::SquadronDaytime)) {
            return false;
        }
    }
    return true;
}
static_assert(special_flows_agree());

// A history line stands one blank from the frame on either side.
inline constexpr int history_margins = 2;

// Every history fills its twelve lines and leaves a blank before the frame. (Two checks, so that
// each stays within Clang's limit on the steps of one constant evaluation.)
constexpr bool histories_fit() {
    for (const Squadron& row : squadrons) {
        if (row.history_group < 1 || row.history_group > 4 || row.history.front().empty() ||
            row.history.back().empty()) {
            return false;
        }
        for (const std::string_view line : row.history) {
            if (!fits_framed(line, history_margins)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(histories_fit());

constexpr bool histories_show_on_screen() {
    for (const Squadron& row : squadrons) {
        for (const std::string_view line : row.history) {
            if (!all_displayable(line)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(histories_show_on_screen());

}  // namespace squadron_checks

}  // namespace trevalo
