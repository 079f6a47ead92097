// The answers a launcher gives on the command line run the same flows as the menus: for every unit
// on both set-up paths, the screens from the history page on and the trees left behind are those
// of the same choices typed at the menus, less the pages whose answers were given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "flows/unit_runs.hpp"
#include "support/temporary_tree.hpp"
#include "support/tree_snapshot.hpp"

namespace trevalo::menus_testing {
namespace {

namespace fs = std::filesystem;
using testing::screen_label;

struct Screens {
    std::vector<std::string> events;  // "show ..." events and the shell's and launch's
    std::vector<std::vector<std::string>> windows;
};

// The timeline from the unit's history page on, without the pages whose answer the case gives.
Screens from_the_history_page(const testing::Timeline& timeline, const UnitCase& test,
                              bool leave_out_answered) {
    const auto answered = [&](const std::string& label) {
        if (!leave_out_answered) {
            return false;
        }
        return (test.phase_given && label.ends_with("| Choose Phase >>")) ||
               (test.start_mode && (label.ends_with("Choose Day or Night>>") ||
                                    label.ends_with("Choose Night or Day>>")));
    };
    Screens screens;
    bool from_here = false;
    std::size_t window = 0;
    for (const std::string& event : timeline.events) {
        const bool shows = event.starts_with("show ");
        const std::string label = shows ? screen_label(timeline.screens[window]) : std::string();
        from_here = from_here || label.ends_with("Press any key to continue...");
        if (from_here && !answered(label)) {
            screens.events.push_back(event);
            if (shows) {
                screens.windows.push_back(timeline.screens[window]);
            }
        }
        window += shows ? 1 : 0;
    }
    return screens;
}

TEST(CommandLineAnswersTest, EveryUnitRunsAsFromTheMenusOnBothPaths) {
    testing::WorkingDirectoryGuard restore_working_directory;
    for (const UnitCase& test : every_unit_case()) {
        SCOPED_TRACE(test.name());
        testing::TemporaryTree menus_tree;
        testing::TemporaryTree answers_tree;
        // Out of the trees before they go: Windows keeps a working directory from being removed.
        testing::WorkingDirectoryGuard leave_the_trees;
        // Both copied first: a run moves the working directory, and on Windows the demo's path
        // names no drive, so it is found from the working directory's.
        copy_demo_campaign(menus_tree);
        copy_demo_campaign(answers_tree);
        if (test.set_up_before) {
            set_up_first(menus_tree / "TREVALO", test);
            set_up_first(answers_tree / "TREVALO", test);
        }
        ProgramRun menus(menus_tree / "TREVALO");
        const ProgramEnd menus_end = menus.through_the_menus(test);
        ProgramRun answers(answers_tree / "TREVALO");
        const ProgramEnd answers_end = answers.with_answers(test);

        ASSERT_EQ(exit_code(menus_end.exit_status), 0) << menus_end.message;
        ASSERT_EQ(exit_code(answers_end.exit_status), 0) << answers_end.message;
        const Screens typed = from_the_history_page(menus.timeline, test, true);
        const Screens given = from_the_history_page(answers.timeline, test, false);
        ASSERT_FALSE(typed.windows.empty());
        EXPECT_EQ(given.events, typed.events);
        EXPECT_EQ(given.windows, typed.windows);
        EXPECT_EQ(given.events.back(), "run KOV.EXE");
        EXPECT_EQ(testing::snapshot_tree(answers_tree.root()),
                  testing::snapshot_tree(menus_tree.root()));
        EXPECT_EQ(answers.request.answers.start_mode_asked, test.asks_start_mode());
    }
}

// An open mode given beforehand shows the banner its menu choice shows, first, and leaves the same
// game behind.
TEST(CommandLineAnswersTest, OpenModesLaunchAtOnceWithTheBannerOfTheMenus) {
    testing::WorkingDirectoryGuard restore_working_directory;
    for (const LaunchVariant mode : {LaunchVariant::OpenDaytime, LaunchVariant::OpenNightTime}) {
        const bool day = mode == LaunchVariant::OpenDaytime;
        SCOPED_TRACE(day ? "day" : "night");
        testing::TemporaryTree menus_tree;
        testing::TemporaryTree answers_tree;
        testing::WorkingDirectoryGuard leave_the_trees;
        copy_demo_campaign(menus_tree);
        copy_demo_campaign(answers_tree);
        ProgramRun menus(menus_tree / "TREVALO");
        menus.typist.key().key().answer(day ? "1" : "2");
        ASSERT_EQ(exit_code(run_program(menus.console, menus.logged).exit_status), 0);
        ProgramRun answers(answers_tree / "TREVALO");
        answers.request.open_mode = mode;
        ASSERT_EQ(
            exit_code(run_program(answers.console, answers.logged, answers.request).exit_status),
            0);

        // The given mode shows the banner first; the menus show the intro and the menu before it.
        ASSERT_FALSE(answers.timeline.screens.empty());
        EXPECT_EQ(answers.timeline.screens.front(), menus.timeline.screens.back());
        EXPECT_EQ(answers.timeline.events.size(), 5U);  // banner, cd, the two lines, the start
        EXPECT_EQ(testing::snapshot_tree(answers_tree.root()),
                  testing::snapshot_tree(menus_tree.root()));
    }
}

}  // namespace
}  // namespace trevalo::menus_testing
