// The flows a unit runs once chosen from a menu: the standard one, No.37's night operations, and
// the day-or-night flow of No.110 and No.103.
#include "squadron/squadron_flow.hpp"

#include <array>
#include <string>

#include "console/boxed_page.hpp"
#include "console/cp437.hpp"
#include "console/menu_question.hpp"
#include "squadron/catalogue.hpp"
#include "squadron/phase_selection.hpp"

namespace trevalo {
namespace {

// These texts are the program's fixed wording, spelling included; do not correct them.
constexpr std::string_view wrong_start_mode_message = "Chose 1 OR 2";
constexpr std::string_view proceeding_line = "Proceding to phase selection...";
constexpr int night_operations_pause_seconds = 4;
constexpr int confirmation_pause_seconds = 2;

// A special screen's line: a framed line after one blank, every character shown.
constexpr bool shows_framed(std::string_view text) {
    return fits_framed(text) && all_displayable(text);
}
constexpr bool shows_framed(const TwoLines& lines) {
    return shows_framed(lines.first) && shows_framed(lines.second);
}
constexpr bool all_special_texts_fit() {
    for (const Squadron& squadron : allied_squadrons) {
        if (const NightOperationsTexts* texts = squadron.night_operations) {
            if (!shows_framed(texts->set_up_notice) || !shows_framed(texts->already_notice)) {
                return false;
            }
        }
        if (const DayOrNightTexts* texts = squadron.day_or_night) {
            bool fits = shows_framed(texts->set_up_notice) &&
                        shows_framed(texts->day_confirmation) &&
                        shows_framed(texts->night_confirmation) && all_displayable(texts->question);
            for (const std::string_view& line : texts->start_mode_lines) {
                fits = fits && shows_framed(line);
            }
            if (!fits) {
                return false;
            }
        }
    }
    return true;
}
static_assert(all_special_texts_fit());
static_assert(shows_framed(proceeding_line));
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

// A command line that failed before the launch leaves the set-up incomplete: the squadron's marker
// is removed if it has arrived. Any other end of the flow passes unchanged.
Status forget_incomplete_setup(Shell& shell, std::string_view marker_name, Status status) {
    if (status.ok() || status.stop().kind != StopKind::LineFailed) {
        return status;
    }
    Stop stop = std::move(status).stop();
    std::string marker(marker_name);
    marker += ".txt";
    if (shell.remove_file(marker)) {
        stop.detail += "; the squadron's files will be set up afresh next time";
    } else {
        stop.detail += "; " + marker + " could not be deleted: delete it before the next run";
    }
    return stop;
}

// History page, squadron set-up, phase selection, and the launch of the row.
Status run_standard_flow(Console& console, Shell& shell, const GameLauncher& launch,
                         const Squadron& squadron) {
    TREVALO_TRY(show_squadron_history_page(console, squadron.history_group, squadron.code()));
    // Which path the set-up took changes nothing that follows: every unit goes on to its phase.
    TREVALO_TRY(run_squadron_setup(console, shell, squadron.setup));
    TREVALO_TRY(run_phase_selection(console, shell));
    return launch(squadron.launch);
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

// The chosen unit's own flow: its special screens where its row has them, else the standard.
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
    return run_standard_flow(console, shell, launch, squadron);
}

}  // namespace

Status run_squadron_flow(Console& console, Shell& shell, const GameLauncher& launch,
                         const Squadron& squadron) {
    return forget_incomplete_setup(shell, squadron.setup.marker_name,
                                   run_chosen_flow(console, shell, launch, squadron));
}

}  // namespace trevalo
