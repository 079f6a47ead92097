// The main flow and its main menu page.
#include "app/main_flow.hpp"

#include <array>

#include "app/launcher.hpp"
#include "console/boxed_page.hpp"
#include "intro/picture_viewer.hpp"
#include "intro/quotations_page.hpp"
#include "squadron/squadron_menus.hpp"

namespace trevalo {
namespace {

// The main menu, rows 1 to 20; add a row by adding a line (each must fill the box exactly).
// clang-format off
constexpr std::array main_menu_page = {
    top_border(),
    framed_text(28, " Main Menu ",                            31, title_colours),
    blank_framed(),
    framed_text(16, "1. Play Open KOV Daytime Mode",           25),
    blank_framed(),
    framed("Use the elements in the addon to create your own day missions",   4),
    blank_framed(),
    framed_text(16, "2. Play Open KOV Nightime Mode",          24),
    blank_framed(),
    framed("Use the elements in the addon to create your own night missions", 4),
    blank_framed(),
    framed_text(16, "3. Play Squadron Missions Allied side",   17),
    blank_framed(),
    framed("Fly the missions of a British or French squadron involved",       4),
    blank_framed(),
    framed_text(16, "4. Play Squadron Missions Axis side",     19),
    blank_framed(),
    framed("Fly the missions of a German squad involved in the battle",       4),
    blank_framed(),
    bottom_border(),
};
// clang-format on
static_assert(main_menu_page.size() == 20);
static_assert(all_fit(main_menu_page));

constexpr std::string_view mode_prompt = " Choose KOV Trevalo mode >>  ";

}  // namespace

Status run_main_flow(Console& console, Shell& shell) {
    console.clear_screen();
    show_picture(console, "INTRO.BMP");
    TREVALO_TRY(console.wait(0));
    console.clear_screen();
    console.select_mode(DisplayMode::Vga12h);
    TREVALO_TRY(show_quotations_page(console));
    console.clear_screen();
    console.select_mode(DisplayMode::Text);
    console.set_colours(frame_colours);
    draw_page_lines(console, main_menu_page);
    console.set_colours(prompt_colours);

    const GameLauncher launch = [&](LaunchVariant variant) {
        return launch_game(console, shell, variant);
    };
    for (;;) {
        const auto choice = console.read_number(mode_prompt);
        if (!choice.ok()) {
            return choice.stop();
        }
        console.set_colours(plain_colours);
        // Compared for exact equality, highest first: 4.0 and +4 choose 4, 1.5 chooses nothing.
        if (choice.value() == 4.0F) {
            return run_axis_squadron_menu(console, shell, launch);
        }
        if (choice.value() == 3.0F) {
            return run_allied_squadron_menu(console, shell, launch);
        }
        if (choice.value() == 2.0F) {
            return launch(LaunchVariant::OpenNightTime);
        }
        if (choice.value() == 1.0F) {
            return launch(LaunchVariant::OpenDaytime);
        }
        console.print_line("Choose 1-4");
    }
}

ProgramEnd run_program(Console& console, Shell& shell) {
    const Status status = run_main_flow(console, shell);
    if (status.ok()) {
        console.present();
        return {};
    }
    const Stop& stop = status.stop();
    switch (stop.kind) {
        case StopKind::Break:
            console.show_break_report();
            return {};
        case StopKind::Fatal:
            console.show_fatal_report(stop.error, stop.location);
            return {255, fatal_report_line(stop.error, stop.location)};
        case StopKind::InputClosed:
        case StopKind::Refused:
            console.present();
            return {1, stop.detail};
        case StopKind::CannotStart:
            console.present();
            return {4, stop.detail};
    }
    return {1, "stopped"};
}

}  // namespace trevalo
