// The Allied squadron menu: its page, the text answer, and the flows of the twelve squadrons.
#include "squadron/allied_menu.hpp"

#include <array>
#include <cstddef>
#include <string>

#include "console/boxed_page.hpp"
#include "console/cp437.hpp"
#include "console/menu_question.hpp"
#include "console/strings.hpp"
#include "squadron/catalogue.hpp"
#include "squadron/phase_selection.hpp"
#include "squadron/squadron_flow.hpp"

namespace trevalo {
namespace {

// The menu page is two columns of titles and entries, which the one-text lines of the boxed page
// cannot hold, so it has its own row kinds.
enum class MenuRowKind : std::uint8_t { TopBorder, BottomBorder, Blank, Title, Titles, Entries };

constexpr int content_first_column = 5;  // right after "   ║"
constexpr int content_last_column = 74;  // right before the closing "║"

constexpr int no_squadron = -1;

struct MenuRow {
    MenuRowKind kind = MenuRowKind::Blank;
    std::string_view left{};   // starts in left_column; may be empty
    std::string_view right{};  // starts in right_column; may be empty
    int left_column = 7;
    int right_column = 40;
    int left_squadron = no_squadron;  // Entries: the Allied rows whose menu entries they are
    int right_squadron = no_squadron;

    constexpr bool fits() const {
        const auto left_end = left_column + static_cast<int>(display_width(left)) - 1;
        const auto right_end = right_column + static_cast<int>(display_width(right)) - 1;
        return left_column >= content_first_column && left_end < right_column &&
               right_end <= content_last_column && all_displayable(left) && all_displayable(right);
    }
};

constexpr MenuRow border(MenuRowKind kind) {
    return {kind};
}
constexpr MenuRow titles(std::string_view left, std::string_view right, int right_column) {
    return {MenuRowKind::Titles, left, right, 7, right_column};
}
constexpr std::string_view entry_of(int squadron) {
    return squadron == no_squadron
               ? std::string_view{}
               : allied_squadrons[static_cast<std::size_t>(squadron)].menu_entry;
}
// A row of menu entries: the Allied rows' positions (from 0), no_squadron for a gap.
constexpr MenuRow entries(int left, int right) {
    return {MenuRowKind::Entries, entry_of(left), entry_of(right), 7, 40, left, right};
}

// The page, rows 1 to 17. Entries stand in columns 7 and 40; the right-hand titles of the lower
// two groups start one column further left than their entries. Add a squadron's entry by filling
// a gap with its row's position.
// These texts are the program's fixed wording, spelling included; do not correct them.
// clang-format off
constexpr std::array<MenuRow, 17> allied_menu_rows = {{
    border(MenuRowKind::TopBorder),
    border(MenuRowKind::Title),
    border(MenuRowKind::Blank),
    titles("RAF 11 Group Fighter Command", "RAF Bomber Command",              40),
    entries(0,           6),
    entries(1,           7),
    entries(2,           no_squadron),
    border(MenuRowKind::Blank),
    titles("RAF Coastal Command",          "RAF Advanced Air Striking Force", 39),
    entries(3,           8),
    entries(no_squadron, 9),
    border(MenuRowKind::Blank),
    titles("Royal Navy Fleet Air Arm",     "Armee de l'Air and Aeronavale",   39),
    entries(4,           10),
    entries(5,           11),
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

// Every Allied squadron's entry stands on the page exactly once.
constexpr bool every_squadron_is_on_the_page() {
    for (std::size_t squadron = 0; squadron < allied_squadrons.size(); ++squadron) {
        int places = 0;
        for (const MenuRow& row : allied_menu_rows) {
            places += row.left_squadron == static_cast<int>(squadron) ? 1 : 0;
            places += row.right_squadron == static_cast<int>(squadron) ? 1 : 0;
        }
        if (places != 1) {
            return false;
        }
    }
    return true;
}
static_assert(every_squadron_is_on_the_page());

// The title, on blue in columns 19 to 56.
constexpr PageLine allied_title =
    framed_text(14, " Squadron Missions: Allied Air Forces ", title_colours);
static_assert(allied_title.fits());

// These texts are the program's fixed wording, spelling included; do not correct them.
constexpr MenuQuestion squadron_question = {.prompt = " Choose Squadron >>  ",
                                            .refusal = "Choose 1-12"};
constexpr std::string_view wrong_start_mode_message = "Chose 1 OR 2";
constexpr std::string_view proceeding_line = "Proceding to phase selection...";
constexpr int night_operations_pause_seconds = 4;
constexpr int confirmation_pause_seconds = 2;

constexpr bool fits_framed(std::string_view text) {
    return display_width(text) + 1 <= static_cast<std::size_t>(box_content_width) &&
           all_displayable(text);
}
constexpr bool fits_framed(const TwoLines& lines) {
    return fits_framed(lines.first) && fits_framed(lines.second);
}
constexpr bool all_special_texts_fit() {
    for (const Squadron& squadron : allied_squadrons) {
        if (const NightOperationsTexts* texts = squadron.night_operations) {
            if (!fits_framed(texts->set_up_notice) || !fits_framed(texts->already_notice)) {
                return false;
            }
        }
        if (const DayOrNightTexts* texts = squadron.day_or_night) {
            bool fits = fits_framed(texts->set_up_notice) && fits_framed(texts->day_confirmation) &&
                        fits_framed(texts->night_confirmation) && all_displayable(texts->question);
            for (const std::string_view& line : texts->start_mode_lines) {
                fits = fits && fits_framed(line);
            }
            if (!fits) {
                return false;
            }
        }
    }
    return true;
}
static_assert(all_special_texts_fit());
static_assert(fits_framed(proceeding_line));
static_assert(display_width(no110_day_or_night.question) == 27 + 21 + 2);
static_assert(display_width(no103_day_or_night.question) == 24 + 21 + 2);

// The start-mode answers, in the order they are compared.
enum class StartMode : std::uint8_t { Day, Night };
struct StartModeAnswer {
    float number = 0.0F;
    StartMode mode = StartMode::Day;
};
constexpr std::array<StartModeAnswer, 2> start_mode_answers = {{
    {.number = 1.0F, .mode = StartMode::Day},
    {.number = 2.0F, .mode = StartMode::Night},
}};

int width_of(std::string_view text) {
    return static_cast<int>(display_width(text));
}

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
    draw_squadron_header_page(console, code);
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
    TREVALO_TRY(
        show_notice(console, setup.code, setup.page_note, setting_up_key, setup.pause_seconds));
    return run_file_copy(shell, setup);
}

Status run_night_operations_flow(Console& console, Shell& shell, const GameLauncher& launch,
                                 const Squadron& squadron, const NightOperationsTexts& texts) {
    const SetupParameters& setup = squadron.setup;
    TREVALO_TRY(show_squadron_history_page(console, squadron.history_group, setup.code));
    TREVALO_TRY_VALUE(const bool already_set_up, announce_and_test_marker(console, shell, setup));
    if (already_set_up) {
        TREVALO_TRY(show_night_operations_notice(console, setup.code, texts.already_notice));
        console.clear_screen();
        TREVALO_TRY(run_slot_restore(shell, setup.slot_folder));
    } else {
        TREVALO_TRY(set_up_files(console, shell, setup));
        TREVALO_TRY(show_night_operations_notice(console, setup.code, texts.set_up_notice));
    }
    TREVALO_TRY(run_phase_selection(console, shell));
    return launch(squadron.launch);
}

// The start-mode page of a squadron whose files are in place, and its question, which keeps its
// own order and colours: asked in light grey on black, 1 compared before 2.
Result<StartMode> ask_start_mode(Console& console, const SetupParameters& setup,
                                 const DayOrNightTexts& texts) {
    draw_squadron_header_page(console, setup.code);
    for (const std::string_view line : texts.start_mode_lines) {
        print_framed(console, line);
    }
    print_flare_and_start_mode_note(console);
    print_blank_framed(console);
    console.print_bottom_border_line();
    console.set_colours(plain_colours);
    console.print_line();
    const MenuQuestion question = {.prompt = texts.question,
                                   .refusal = wrong_start_mode_message,
                                   .first_prompt_colours = plain_colours};
    TREVALO_TRY_VALUE(const StartModeAnswer* const answer,
                      ask_number_question(console, question, [](float number) {
                          return find_numbered<StartModeAnswer>(start_mode_answers, number);
                      }));
    return answer->mode;
}

// The confirmation page: header page, two lines, the bottom border with no blank line before it.
Status show_confirmation(Console& console, std::string_view code, const TwoLines& lines) {
    draw_squadron_header_page(console, code);
    print_two_framed(console, lines);
    console.print_bottom_border_line();
    TREVALO_TRY(console.wait(confirmation_pause_seconds));
    console.set_colours(hidden_colours);
    return {};
}

Status run_day_or_night_flow(Console& console, Shell& shell, const GameLauncher& launch,
                             const Squadron& squadron, const DayOrNightTexts& texts) {
    const SetupParameters& setup = squadron.setup;
    TREVALO_TRY(show_squadron_history_page(console, squadron.history_group, setup.code));
    TREVALO_TRY_VALUE(const bool already_set_up, announce_and_test_marker(console, shell, setup));
    if (!already_set_up) {
        // A fresh set-up always starts with the first mission, which is flown by day.
        TREVALO_TRY(set_up_files(console, shell, setup));
        TREVALO_TRY(show_night_operations_notice(console, setup.code, texts.set_up_notice));
        TREVALO_TRY(run_phase_selection(console, shell));
        return launch(squadron.launch);
    }
    TREVALO_TRY_VALUE(const StartMode mode, ask_start_mode(console, setup, texts));
    const bool night = mode == StartMode::Night;
    TREVALO_TRY(show_confirmation(console, setup.code,
                                  night ? texts.night_confirmation : texts.day_confirmation));
    if (!night || texts.clear_after_night_confirmation) {
        console.clear_screen();
    }
    TREVALO_TRY(run_slot_restore(shell, setup.slot_folder));
    TREVALO_TRY(run_phase_selection(console, shell));
    return launch(night ? LaunchVariant::SquadronNightTime : LaunchVariant::SquadronDaytime);
}

// The chosen squadron's own flow: its special screens where its row has them, else the standard.
Status run_chosen_flow(Console& console, Shell& shell, const GameLauncher& launch,
                       const Squadron& squadron) {
    switch (squadron.flow()) {
        case SquadronFlow::NightOperations:
            return run_night_operations_flow(console, shell, launch, squadron,
                                             *squadron.night_operations);
        case SquadronFlow::DayOrNight:
            return run_day_or_night_flow(console, shell, launch, squadron, *squadron.day_or_night);
        case SquadronFlow::Standard:
            break;
    }
    return run_standard_squadron_flow(console, shell, launch, squadron);
}

}  // namespace

const Squadron* find_allied_squadron(std::string_view answer) {
    // Highest first, as the menu always compared; the texts are distinct, so only the order of
    // evaluation, not the outcome, depends on it.
    for (auto row = allied_squadrons.rbegin(); row != allied_squadrons.rend(); ++row) {
        if (row->menu_number() == answer) {
            return &*row;
        }
    }
    return nullptr;
}

const DayOrNightTexts* find_day_or_night_texts(std::string_view code) {
    for (const Squadron& squadron : allied_squadrons) {
        if (squadron.code() == code) {
            return squadron.day_or_night;
        }
    }
    return nullptr;
}

Status run_allied_squadron_menu(Console& console, Shell& shell, const GameLauncher& launch) {
    draw_allied_menu_page(console);
    // The answer is compared as a text, so "01" and "1.0" choose nothing.
    TREVALO_TRY_VALUE(const Squadron* const squadron,
                      ask_text_question(console, squadron_question, [](std::string_view answer) {
                          return find_allied_squadron(answer);
                      }));
    return forget_incomplete_setup(shell, squadron->setup.marker_name,
                                   run_chosen_flow(console, shell, launch, *squadron));
}

}  // namespace trevalo
