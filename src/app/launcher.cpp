// The game launcher: banner page, game directory, the variant's KOV.EXE, start of the game.
#include "app/launcher.hpp"

#include <array>
#include <string>

#include "console/boxed_page.hpp"

namespace trevalo {
namespace {

// These texts are the program's fixed wording, spelling included; do not correct them.
constexpr std::string_view good_luck_text = "Good luck with the mission and watch your six!";
constexpr std::string_view delete_game_line = "DEL KOV.EXE";
constexpr std::string_view start_game_line = game_program;
constexpr std::string_view copy_prefix = "COPY ";
static_assert(delete_game_line.ends_with(game_program));

enum class ScreenPreparation : std::uint8_t {
    LightGrey,  // clear, 0 on 7, clear again, 0 on 7: the banner stands on a light grey window
    AsLeft,     // clear in the colours the caller left, then 0 on 7
};

struct LaunchPlan {
    LaunchVariant variant;
    ScreenPreparation preparation;
    std::string_view banner;
    int banner_margin;
    int luck_margin;
    std::string_view copy_line;   // the line that brings the variant's KOV.EXE
    bool clears_before_commands;  // the squadron launches hide the banner before the commands
};

// One row per launch variant; a new variant needs a row here and its folder under SQUADATA\BIN.
// These texts are the program's fixed wording, spelling included; do not correct them.
// clang-format off
constexpr std::array launch_plans = {
    LaunchPlan{.variant = LaunchVariant::OpenDaytime,       .preparation = ScreenPreparation::LightGrey,
               .banner = "About to launch KOV in Open Daytime Mode",               .banner_margin = 11, .luck_margin = 9,
               .copy_line = "COPY SQUADATA\\BIN\\OPENDAY\\KOV.EXE",   .clears_before_commands = false},
    LaunchPlan{.variant = LaunchVariant::OpenNightTime,     .preparation = ScreenPreparation::AsLeft,
               .banner = "About to launch KOV in Open Nightime Mode",              .banner_margin = 11, .luck_margin = 9,
               .copy_line = "COPY SQUADATA\\BIN\\OPENNITE\\KOV.EXE",  .clears_before_commands = false},
    LaunchPlan{.variant = LaunchVariant::SquadronDaytime,   .preparation = ScreenPreparation::AsLeft,
               .banner = "About to launch KOV in Daytime Squadron Mission Mode",   .banner_margin = 6,  .luck_margin = 9,
               .copy_line = "COPY SQUADATA\\BIN\\SQDDAY\\KOV.EXE",    .clears_before_commands = true},
    LaunchPlan{.variant = LaunchVariant::SquadronNightTime, .preparation = ScreenPreparation::AsLeft,
               .banner = "About to launch KOV in Night time Squadron Mission Mode", .banner_margin = 4,  .luck_margin = 8,
               .copy_line = "COPY SQUADATA\\BIN\\SQDNITE\\KOV.EXE",   .clears_before_commands = true},
};
// clang-format on

constexpr std::array<PageLine, 7> banner_page(const LaunchPlan& plan) {
    return {
        top_border(),
        blank_framed(),
        framed_text(plan.banner_margin, plan.banner),
        blank_framed(),
        framed_text(plan.luck_margin, good_luck_text),
        blank_framed(),
        bottom_border(),
    };
}

// The file the copy line names: the line without its "COPY ".
constexpr std::string_view variant_file(const LaunchPlan& plan) {
    return plan.copy_line.substr(copy_prefix.size());
}

constexpr bool plans_hold() {
    for (std::size_t i = 0; i < launch_plans.size(); ++i) {
        const LaunchPlan& plan = launch_plans[i];
        if (static_cast<std::size_t>(plan.variant) != i || !all_fit(banner_page(plan)) ||
            !plan.copy_line.starts_with(copy_prefix) ||
            !variant_file(plan).starts_with("SQUADATA\\BIN\\") ||
            variant_file(plan).substr(variant_file(plan).rfind('\\') + 1) != game_program) {
            return false;
        }
    }
    return true;
}
static_assert(launch_plans.size() == launch_variant_count);
static_assert(plans_hold(),
              "each row sits at its variant's place, fills the box and copies a KOV.EXE");

}  // namespace

std::string_view variant_program(LaunchVariant variant) {
    return variant_file(launch_plans[static_cast<std::size_t>(variant)]);
}

Status launch_game(Console& console, Shell& shell, LaunchVariant variant) {
    const LaunchPlan& plan = launch_plans[static_cast<std::size_t>(variant)];

    console.clear_screen();
    console.set_colours(frame_colours);
    if (plan.preparation == ScreenPreparation::LightGrey) {
        console.clear_screen();
        console.set_colours(frame_colours);
    }
    draw_page_lines(console, banner_page(plan));
    TREVALO_TRY(console.wait(2));
    console.set_colours(hidden_colours);
    if (plan.clears_before_commands) {
        console.clear_screen();
    }

    TREVALO_TRY(shell.change_directory(".."));
    // Deleting the game's KOV.EXE before finding that the variant has none would leave the game
    // without a program; refuse instead, and say which file is missing.
    if (!shell.file_exists(variant_file(plan))) {
        return Stop::refused(std::string(variant_file(plan)) +
                             " is missing in the game directory; " + std::string(game_program) +
                             " was left as it was");
    }
    // A DOS variant that could not be started (no emulator, no display) leaves KOV.EXE as it was.
    TREVALO_TRY(shell.check_startable(variant_file(plan)));
    // The delete and copy lines run so that KOV.EXE is never lost: a variant that could not be
    // put in place leaves the old KOV.EXE and a Refused stop, and the game is not started.
    TREVALO_TRY(shell.replace_file({.delete_line = delete_game_line,
                                    .copy_line = plan.copy_line,
                                    .source = variant_file(plan),
                                    .target = game_program}));
    TREVALO_TRY(shell.run(start_game_line));
    return {};
}

}  // namespace trevalo
