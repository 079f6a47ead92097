// The Allied squadron menu: its page, the text answer, and the flows of the twelve squadrons.
#include "squadron/allied_menu.hpp"

#include <string>

#include "console/boxed_page.hpp"
#include "console/cp437.hpp"
#include "squadron/catalogue.hpp"
#include "squadron/phase_selection.hpp"
#include "squadron/squadron_menus.hpp"

namespace trevalo {
namespace {

// The menu page is two columns of titles and entries, which the one-text lines of the boxed page
// cannot hold, so it has its own row kinds.
enum class MenuRowKind : std::uint8_t { TopBorder, BottomBorder, Blank, Title, Titles, Entries };

constexpr int content_first_column = 5;  // right after "   ║"
constexpr int content_last_column = 74;  // right before the closing "║"

struct MenuRow {
    MenuRowKind kind = MenuRowKind::Blank;
    std::string_view left{};   // starts in left_column; may be empty
    std::string_view right{};  // starts in right_column; may be empty
    int left_column = 7;
    int right_column = 40;

    constexpr bool fits() const {
        const auto left_end = left_column + static_cast<int>(display_width(left)) - 1;
        const auto right_end = right_column + static_cast<int>(display_width(right)) - 1;
        return left_column >= content_first_column && left_end < right_column &&
               right_end <= content_last_column && all_displayable(left) &&
               all_displayable(right);
    }
};

constexpr MenuRow border(MenuRowKind kind) { return {kind}; }
constexpr MenuRow titles(std::string_view left, std::string_view right, int right_column) {
    return {MenuRowKind::Titles, left, right, 7, right_column};
}
constexpr MenuRow entries(std::string_view left, std::string_view right) {
    return {MenuRowKind::Entries, left, right};
}

// The page, rows 1 to 17. Entries stand in columns 7 and 40; the right-hand titles of the lower
// two groups start one column further left than their entries. Add an entry by filling a gap.
// clang-format off
constexpr std::array<MenuRow, 17> allied_menu_rows = {{
    border(MenuRowKind::TopBorder),
    border(MenuRowKind::Title),
    border(MenuRowKind::Blank),
    titles("RAF 11 Group Fighter Command",     "RAF Bomber Command",              40),
    entries("1. No.19 Squadron Spitfire mkI",  "7. No.110 Squadron Blenheim mkIV"),
    entries("2. No.17 Squadron Hurricane mkI", "8. No.37 Squadron Wellington mkIa"),
    entries("3. No.264 Squadron Defiant mkI",  ""),
    border(MenuRowKind::Blank),
    titles("RAF Coastal Command",              "RAF Advanced Air Striking Force", 39),
    entries("4. No.220 Squadron Hudson mkI",   "9. No.1 Squadron Hurricane mkI"),
    entries("",                                "10. No.103 Squadron Battle mkI"),
    border(MenuRowKind::Blank),
    titles("Royal Navy Fleet Air Arm",         "Armee de l'Air and Aeronavale",   39),
    entries("5. No.801 Squadron Skua mkII",    "11. GC 8/II Bloch MB152"),
    entries("6. No.825 Squadron Swordfish mkI", "12. Esc AB1 Vought V-156"),
    border(MenuRowKind::Blank),
    border(MenuRowKind::BottomBorder),
}};
// clang-format on

constexpr bool all_rows_fit() {
    for (const MenuRow& row : allied_menu_rows) {
        if (!row.fits()) {
            return false;
        }
    }
    return true;
}
static_assert(all_rows_fit());

// The title, on blue in columns 19 to 56.
constexpr PageLine allied_title =
    framed_text(14, " Squadron Missions: Allied Air Forces ", 18, title_colours);
static_assert(allied_title.fits());

constexpr std::string_view squadron_prompt = " Choose Squadron >>  ";
constexpr std::string_view wrong_squadron_message = "Choose 1-12";
constexpr std::string_view wrong_start_mode_message = "Chose 1 OR 2";
constexpr std::string_view proceeding_line = "Proceding to phase selection...";
constexpr int night_operations_pause_seconds = 4;
constexpr int confirmation_pause_seconds = 2;

// Each text of a special screen is a framed line after one space of margin.
// clang-format off
constexpr std::array<NightOperationsTexts, 1> night_operations_texts = {{
    {.code = "37",
     .set_up_notice = {"Mission files set up.",
                       "All 37 squadron missions are Nightime operations"},
     .already_notice = {"Mission files already set up.",
                        "All 37 squadron missions are Nightime operations"}},
}};

constexpr std::array<DayOrNightTexts, 2> day_or_night_texts = {{
    {.code = "110",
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
     .clear_after_night_confirmation = false},
    {.code = "103",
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
     .clear_after_night_confirmation = true},
}};
// clang-format on

constexpr bool fits_framed(std::string_view text) {
    return display_width(text) + 1 <= static_cast<std::size_t>(box_content_width) &&
           all_displayable(text);
}
constexpr bool fits_framed(const TwoLines& lines) {
    return fits_framed(lines.first) && fits_framed(lines.second);
}
constexpr bool all_special_texts_fit() {
    for (const NightOperationsTexts& texts : night_operations_texts) {
        if (!fits_framed(texts.set_up_notice) || !fits_framed(texts.already_notice)) {
            return false;
        }
    }
    for (const DayOrNightTexts& texts : day_or_night_texts) {
        bool fits = fits_framed(texts.set_up_notice) && fits_framed(texts.day_confirmation) &&
                    fits_framed(texts.night_confirmation) && all_displayable(texts.question);
        for (const std::string_view& line : texts.start_mode_lines) {
            fits = fits && fits_framed(line);
        }
        if (!fits) {
            return false;
        }
    }
    return true;
}
static_assert(all_special_texts_fit());
static_assert(fits_framed(proceeding_line));
static_assert(display_width(day_or_night_texts[0].question) == 27 + 21 + 2);
static_assert(display_width(day_or_night_texts[1].question) == 24 + 21 + 2);

template <class Texts, std::size_t N>
constexpr const Texts* texts_of(const std::array<Texts, N>& table, std::string_view code) {
    for (const Texts& texts : table) {
        if (texts.code == code) {
            return &texts;
        }
    }
    return nullptr;
}

// Every squadron with a flow of its own has its texts.
constexpr bool special_flows_have_texts() {
    for (const AlliedSquadron& squadron : allied_squadrons) {
        const std::string_view code = squadron.setup.code;
        if ((squadron.flow == AlliedFlow::NightOperations &&
             texts_of(night_operations_texts, code) == nullptr) ||
            (squadron.flow == AlliedFlow::DayOrNight &&
             texts_of(day_or_night_texts, code) == nullptr)) {
            return false;
        }
    }
    return true;
}
static_assert(special_flows_have_texts());

std::string spaces(int count) {
    return std::string(static_cast<std::size_t>(count > 0 ? count : 0), ' ');
}

int width_of(std::string_view text) { return static_cast<int>(display_width(text)); }

// Group titles in 15 on 7, everything else of the row in the frame colours.
void draw_titles(Console& console, const MenuRow& row) {
    console.set_colours(frame_colours);
    console.print("   ║");
    console.print(spaces(row.left_column - content_first_column));
    console.set_colours(box_text_colours);
    console.print(row.left);
    console.set_colours(frame_colours);
    console.print(spaces(row.right_column - row.left_column - width_of(row.left)));
    console.set_colours(box_text_colours);
    console.print(row.right);
    console.set_colours(frame_colours);
    console.print(spaces(content_last_column + 1 - row.right_column - width_of(row.right)));
    console.print_line("║");
}

// Entries are whole framed lines in the frame colours.
void draw_entries(Console& console, const MenuRow& row) {
    std::string line = "   ║";
    line += spaces(row.left_column - content_first_column);
    line += row.left;
    line += spaces(row.right_column - row.left_column - width_of(row.left));
    line += row.right;
    line += spaces(content_last_column + 1 - row.right_column - width_of(row.right));
    line += "║";
    console.set_colours(frame_colours);
    console.print_line(line);
}

void draw_allied_menu_page(Console& console) {
    console.clear_screen();
    console.set_colours(frame_colours);
    for (const MenuRow& row : allied_menu_rows) {
        switch (row.kind) {
            case MenuRowKind::TopBorder:
                draw_page_line(console, top_border());
                break;
            case MenuRowKind::BottomBorder:
                draw_page_line(console, bottom_border());
                break;
            case MenuRowKind::Blank:
                draw_page_line(console, blank_framed());
                break;
            case MenuRowKind::Title:
                draw_page_line(console, allied_title);
                break;
            case MenuRowKind::Titles:
                draw_titles(console, row);
                break;
            case MenuRowKind::Entries:
                draw_entries(console, row);
                break;
        }
    }
}

void print_two_framed(Console& console, const TwoLines& lines) {
    print_framed(console, lines.first);
    print_framed(console, lines.second);
}

// Header page, the two lines, the flare note, "Proceding to phase selection...", 18 lines in all;
// four seconds to read it, then black on black for what follows.
Status show_night_operations_notice(Console& console, std::string_view code,
                                    const TwoLines& lines) {
    show_squadron_header_page(console, code);
    print_two_framed(console, lines);
    print_flare_note(console);
    print_framed(console, proceeding_line);
    print_blank_framed(console);
    console.print_bottom_border_line();
    TREVALO_TRY(console.wait(night_operations_pause_seconds));
    console.set_colours(hidden_colours);
    return {};
}

// The announce screen and the marker test that open both special flows.
Result<bool> announce_and_test_marker(Console& console, Shell& shell,
                                      const SetupParameters& setup) {
    TREVALO_TRY(show_announce(console, setup.code, setup.pause_seconds));
    return marker_test(shell, setup.marker_name);
}

// The setting-up notice and the file copy of a full set-up; the special flows show their own
// notice where the done notice would be.
Status set_up_files(Console& console, Shell& shell, const SetupParameters& setup) {
    TREVALO_TRY(show_notice(console, setup.code, setup.page_note, setting_up_key,
                            setup.pause_seconds));
    return run_file_copy(shell, setup);
}

Status run_night_operations_flow(Console& console, Shell& shell, const GameLauncher& launch,
                                 const AlliedSquadron& squadron, const NightOperationsTexts& texts) {
    const SetupParameters& setup = squadron.setup;
    TREVALO_TRY(show_squadron_history_page(console, squadron.history_group, setup.code));
    const auto already_set_up = announce_and_test_marker(console, shell, setup);
    if (!already_set_up.ok()) {
        return already_set_up.stop();
    }
    if (already_set_up.value()) {
        TREVALO_TRY(show_night_operations_notice(console, setup.code, texts.already_notice));
        console.clear_screen();
        TREVALO_TRY(run_slot_restore(shell, setup.slot_folder));
    } else {
        TREVALO_TRY(set_up_files(console, shell, setup));
        TREVALO_TRY(show_night_operations_notice(console, setup.code, texts.set_up_notice));
    }
    TREVALO_TRY(run_phase_selection(console, shell));
    return launch(LaunchVariant::SquadronNightTime);
}

// The start-mode page of a squadron whose files are in place, and its question; true for night.
Result<bool> ask_start_mode(Console& console, const SetupParameters& setup,
                            const DayOrNightTexts& texts) {
    show_squadron_header_page(console, setup.code);
    for (const std::string_view line : texts.start_mode_lines) {
        print_framed(console, line);
    }
    print_flare_and_start_mode_note(console);
    print_blank_framed(console);
    console.print_bottom_border_line();
    console.set_colours(plain_colours);
    console.print_line();
    for (;;) {
        const auto answer = console.read_number(texts.question);
        if (!answer.ok()) {
            return answer.stop();
        }
        if (answer.value() == 1.0F) {
            return false;
        }
        if (answer.value() == 2.0F) {
            return true;
        }
        console.print_line(wrong_start_mode_message);
    }
}

// The confirmation page: header page, two lines, the bottom border with no blank line before it.
Status show_confirmation(Console& console, std::string_view code, const TwoLines& lines) {
    show_squadron_header_page(console, code);
    print_two_framed(console, lines);
    console.print_bottom_border_line();
    TREVALO_TRY(console.wait(confirmation_pause_seconds));
    console.set_colours(hidden_colours);
    return {};
}

Status run_day_or_night_flow(Console& console, Shell& shell, const GameLauncher& launch,
                             const AlliedSquadron& squadron, const DayOrNightTexts& texts) {
    const SetupParameters& setup = squadron.setup;
    TREVALO_TRY(show_squadron_history_page(console, squadron.history_group, setup.code));
    const auto already_set_up = announce_and_test_marker(console, shell, setup);
    if (!already_set_up.ok()) {
        return already_set_up.stop();
    }
    if (!already_set_up.value()) {
        // A fresh set-up always starts with the first mission, which is flown by day.
        TREVALO_TRY(set_up_files(console, shell, setup));
        TREVALO_TRY(show_night_operations_notice(console, setup.code, texts.set_up_notice));
        TREVALO_TRY(run_phase_selection(console, shell));
        return launch(LaunchVariant::SquadronDaytime);
    }
    const auto night = ask_start_mode(console, setup, texts);
    if (!night.ok()) {
        return night.stop();
    }
    if (night.value()) {
        TREVALO_TRY(show_confirmation(console, setup.code, texts.night_confirmation));
        if (texts.clear_after_night_confirmation) {
            console.clear_screen();
        }
    } else {
        TREVALO_TRY(show_confirmation(console, setup.code, texts.day_confirmation));
        console.clear_screen();
    }
    TREVALO_TRY(run_slot_restore(shell, setup.slot_folder));
    TREVALO_TRY(run_phase_selection(console, shell));
    return launch(night.value() ? LaunchVariant::SquadronNightTime : LaunchVariant::SquadronDaytime);
}

Status run_chosen_flow(Console& console, Shell& shell, const GameLauncher& launch,
                       const AlliedSquadron& squadron) {
    const std::string_view code = squadron.setup.code;
    switch (squadron.flow) {
        case AlliedFlow::NightOperations:
            if (const auto* texts = find_night_operations_texts(code)) {
                return run_night_operations_flow(console, shell, launch, squadron, *texts);
            }
            break;
        case AlliedFlow::DayOrNight:
            if (const auto* texts = find_day_or_night_texts(code)) {
                return run_day_or_night_flow(console, shell, launch, squadron, *texts);
            }
            break;
        case AlliedFlow::Standard:
            break;
    }
    return run_standard_squadron_flow(console, shell, launch, squadron.history_group,
                                      squadron.setup, squadron.launch);
}

}  // namespace

const AlliedSquadron* find_allied_squadron(std::string_view answer) {
    // Highest first, as the menu always compared; the texts are distinct, so only order of
    // evaluation, not the outcome, depends on it.
    for (auto row = allied_squadrons.rbegin(); row != allied_squadrons.rend(); ++row) {
        if (row->answer == answer) {
            return &*row;
        }
    }
    return nullptr;
}

const NightOperationsTexts* find_night_operations_texts(std::string_view code) {
    return texts_of(night_operations_texts, code);
}

const DayOrNightTexts* find_day_or_night_texts(std::string_view code) {
    return texts_of(day_or_night_texts, code);
}

Status run_allied_squadron_menu(Console& console, Shell& shell, const GameLauncher& launch) {
    draw_allied_menu_page(console);
    console.set_colours(prompt_colours);
    const AlliedSquadron* squadron = nullptr;
    while (squadron == nullptr) {
        const auto answer = console.read_text(squadron_prompt);
        if (!answer.ok()) {
            return answer.stop();
        }
        console.set_colours(plain_colours);
        squadron = find_allied_squadron(answer.value());
        if (squadron == nullptr) {
            console.print_line(wrong_squadron_message);
        }
    }
    return forget_incomplete_setup(shell, squadron->setup.marker_name,
                                   run_chosen_flow(console, shell, launch, *squadron));
}

}  // namespace trevalo
