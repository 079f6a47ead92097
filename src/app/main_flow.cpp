// The main flow and its main menu page.
#include "app/main_flow.hpp"

#include <array>

#include "app/launcher.hpp"
#include "console/boxed_page.hpp"
#include "console/menu_question.hpp"
#include "intro/picture_viewer.hpp"
#include "intro/quotations_page.hpp"
#include "squadron/allied_menu.hpp"
#include "squadron/axis_menu.hpp"

namespace trevalo {
namespace {

// The main menu, rows 1 to 20; add a row by adding a line (each must fill the box exactly).
// These texts are the program's fixed wording, spelling included; do not correct them.
// clang-format off
constexpr std::array main_menu_page = {
    top_border(),
    framed_text(28, " Main Menu ",                            title_colours),
    blank_framed(),
    framed_text(16, "1. Play Open KOV Daytime Mode"),
    blank_framed(),
    framed("Use the elements in the addon to create your own day missions",   4),
    blank_framed(),
    framed_text(16, "2. Play Open KOV Nightime Mode"),
    blank_framed(),
    framed("Use the elements in the addon to create your own night missions", 4),
    blank_framed(),
    framed_text(16, "3. Play Squadron Missions Allied side"),
    blank_framed(),
    framed("Fly the missions of a British or French squadron involved",       4),
    blank_framed(),
    framed_text(16, "4. Play Squadron Missions Axis side"),
    blank_framed(),
    framed("Fly the missions of a German squad involved in the battle",       4),
    blank_framed(),
    bottom_border(),
};
// clang-format on
static_assert(main_menu_page.size() == 20);
// Both assertions are checked at compile time, so a menu that is not exactly 20 rows, or a row
// that all_fit rejects, stops the build instead of drawing a broken page.
static_assert(all_fit(main_menu_page));

constexpr MenuQuestion mode_question = {.prompt = " Choose KOV Trevalo mode >>  ",
                                        .refusal = "Choose 1-4"};

// The console and shell go unused because the launcher closure already holds both; the parameters
// give the open modes the same signature as the squadron menus, so all four fit ModeAnswer::play.
Status play_open_daytime(Console& /*console*/, Shell& /*shell*/, const GameLauncher& launch) {
    return launch(LaunchVariant::OpenDaytime);
}

Status play_open_night_time(Console& /*console*/, Shell& /*shell*/, const GameLauncher& launch) {
    return launch(LaunchVariant::OpenNightTime);
}

// One answer of the main menu: the number the typed answer is compared with, and the mode it
// starts. play starts null, so each row of mode_answers sets it.
struct ModeAnswer {
    float number = 0.0F;
    Status (*play)(Console&, Shell&, const GameLauncher&) = nullptr;
};

// The modes in the order the answer is compared with them, highest first.
constexpr std::array<ModeAnswer, 4> mode_answers = {{
    {.number = 4.0F, .play = run_axis_squadron_menu},
    {.number = 3.0F, .play = run_allied_squadron_menu},
    {.number = 2.0F, .play = play_open_night_time},
    {.number = 1.0F, .play = play_open_daytime},
}};
// Checked at compile time against the count of rows, so a mode added to mode_answers also needs a
// refusal text that refusal_counts accepts for the new count, or the build stops.
static_assert(refusal_counts(mode_question.refusal, mode_answers.size()));

}  // namespace

Status run_main_flow(Console& console, Shell& shell) {
    console.clear_screen();
    draw_picture(console, intro_picture);
    TREVALO_TRY(console.wait(0));
    console.clear_screen();
    // The intro, the quotations page and the menu each start on a cleared screen. The quotations
    // page needs the Vga12h mode, and the menu goes back to text mode with the frame colours set
    // before its lines are drawn.
    console.select_mode(DisplayMode::Vga12h);
    TREVALO_TRY(show_quotations_page(console));
    console.clear_screen();
    console.select_mode(DisplayMode::Text);
    console.set_colours(frame_colours);
    draw_page_lines(console, main_menu_page);

    // Captures console and shell by reference, so the closure is valid only during this call; it
    // is handed to whichever mode is chosen.
    const GameLauncher launch = [&](LaunchVariant variant) {
        return launch_game(console, shell, variant);
    };
    TREVALO_TRY_VALUE(const ModeAnswer* const mode,
                      ask_number_question(console, mode_question, [](float answer) {
                          return find_numbered<ModeAnswer>(mode_answers, answer);
                      }));
    return mode->play(console, shell, launch);
}

ProgramEnd run_program(Console& console, Shell& shell) {
    const Status status = run_main_flow(console, shell);
    if (status.ok()) {
        // A normal end returns Success with no message, so nothing is added to standard error.
        console.present();
        return {};
    }
    const Stop& stop = status.stop();
    switch (stop.kind) {
        case StopKind::Break:
            console.print_break_report();
            // A break still counts as success, but its message gives standard error one line about
            // it.
            return {ExitStatus::Success, "*Break*: ended by Ctrl+C at a prompt"};
        case StopKind::Fatal: {
            console.print_fatal_report(stop.error, stop.location);
            // The standard-error line repeats the screen report, with any detail added in
            // parentheses, as in "... (detail)".
            std::string message = fatal_report_line(stop.error, stop.location);
            if (!stop.detail.empty()) {
                message += " (" + stop.detail + ")";
            }
            return {ExitStatus::Fatal, std::move(message)};
        }
        case StopKind::InputClosed:
            // Input ended: no report is drawn on the screen, and only the detail goes to standard
            // error, with Failure.
            console.present();
            return {ExitStatus::Failure, stop.detail};
        case StopKind::Refused:
        case StopKind::LineFailed: {
            // Capitalised for the screen; standard error's line starts with the program's name.
            std::string shown = stop.detail;
            // Only an ASCII lower-case first letter is raised, so "no unit..." is shown as "No
            // unit..."; the returned detail keeps its lower case.
            if (!shown.empty() && shown[0] >= 'a' && shown[0] <= 'z') {
                shown[0] = static_cast<char>(shown[0] - 'a' + 'A');
            }
            console.print_failure_report(shown);
            return {ExitStatus::Refused, stop.detail};
        }
        case StopKind::CannotStart:
            console.present();
            return {ExitStatus::CannotStart, stop.detail};
    }
    // Reached only for a stop kind the switch does not name; it ends as a fatal error.
    return {ExitStatus::Fatal, "stopped"};
}

}  // namespace trevalo
