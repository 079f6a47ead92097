// The dry run on the demo campaign: for every unit on both set-up paths its plan, played onto the
// trees as they were, gives file for file what the real run then does, with the same end; and the
// player's folders are never written, not even the originals' journal, which the scratch copy
// links everything else to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "app/dry_run.hpp"
#include "flows/unit_runs.hpp"
#include "originals/originals_restore.hpp"
#include "platform/file_copy.hpp"
#include "support/temporary_tree.hpp"
#include "support/tree_snapshot.hpp"

namespace trevalo::menus_testing {
namespace {

namespace fs = std::filesystem;
using testing::TreeSnapshot;

// Every file's modification time and link count as well as its bytes: a write through a link, or
// a link left behind, shows in one of them.
std::map<std::string, std::string> file_stamps(const fs::path& root) {
    std::map<std::string, std::string> stamps;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            stamps[entry.path().lexically_relative(root).generic_string()] =
                std::to_string(entry.last_write_time().time_since_epoch().count()) + " " +
                std::to_string(entry.hard_link_count());
        }
    }
    return stamps;
}

// The trees as the plan says the run leaves them: each change played in order onto the snapshot.
TreeSnapshot played(TreeSnapshot tree, const RunPlan& plan) {
    for (const PlannedStep& step : plan.steps) {
        for (const PlannedChange& change : step.changes) {
            const std::string from = change.from.generic_string();
            const std::string to = change.to.generic_string();
            switch (change.effect) {
                case FileEffect::CopiedNew:
                case FileEffect::CopiedReplacing:
                    tree[to] = tree.at(from);
                    break;
                case FileEffect::LeftSame:
                    EXPECT_EQ(tree.at(to), tree.at(from)) << to;
                    break;
                case FileEffect::Deleted:
                case FileEffect::DeletedEmptyMarker:
                    EXPECT_EQ(tree.erase(from), 1U) << from;
                    break;
                case FileEffect::Renamed:
                    tree[to] = tree.at(from);
                    tree.erase(from);
                    break;
                case FileEffect::CopyRefused:
                case FileEffect::DeleteRefused:
                case FileEffect::RenameRefused:
                    break;
            }
        }
    }
    return tree;
}

// The run planned with the case's answers on a scratch copy in `scratch_place`, the keys typed
// as the pages wait for them.
DryRunOutcome plan_case(const fs::path& data_directory, const fs::path& scratch_place,
                        const UnitCase& test) {
    const RunPlace place{.start_folder = data_directory.parent_path(),
                         .data_directory = data_directory};
    std::string error;
    const auto scratch = make_scratch_copy(place, error, scratch_place);
    EXPECT_NE(scratch, nullptr) << error;
    if (scratch == nullptr) {
        return {};
    }
    testing::Timeline timeline;
    testing::TimelineFrontend frontend{timeline};
    Console console{frontend};
    testing::Typist typist{frontend.keyboard};
    RunRequest request{.open_mode = std::nullopt,
                       .squadron = test.unit,
                       .answers = {.phase = std::nullopt, .start_mode = test.start_mode},
                       .game_start = GameStart::Start};
    typist.key();  // the history page
    if (test.phase_given) {
        request.answers.phase = test.phase;
    } else {
        typist.answer(std::to_string(test.phase));
    }
    return plan_run(console, request, place, *scratch);
}

TEST(DryRunTest, EveryUnitsPlanIsWhatTheRealRunThenDoes) {
    testing::WorkingDirectoryGuard restore_working_directory;
    for (const UnitCase& test : every_unit_case()) {
        SCOPED_TRACE(test.name());
        testing::TemporaryTree tree;
        testing::TemporaryTree scratch_place;
        testing::WorkingDirectoryGuard leave_the_trees;
        copy_demo_campaign(tree);
        const fs::path data = tree / "TREVALO";
        if (test.set_up_before) {
            // Kept originals and their journal are there too: the dry run must not write into it.
            ProgramRun first(data, /*keep_originals=*/true);
            UnitCase setting_up = test;
            setting_up.set_up_before = false;
            ASSERT_EQ(exit_code(first.with_answers(setting_up).exit_status), 0);
        }
        const TreeSnapshot before = testing::snapshot_tree(tree.root());
        const auto stamps_before = file_stamps(tree.root());
        const int originals_before = count_kept_originals(data).value_or(0);

        const DryRunOutcome outcome = plan_case(data, scratch_place.root(), test);
        EXPECT_EQ(testing::snapshot_tree(tree.root()), before);
        EXPECT_EQ(file_stamps(tree.root()), stamps_before);
        EXPECT_TRUE(fs::is_empty(scratch_place.root()));

        ProgramRun real(data, /*keep_originals=*/true);
        const ProgramEnd real_end = real.with_answers(test);
        ASSERT_EQ(outcome.end.exit_status, real_end.exit_status) << outcome.end.message;
        EXPECT_EQ(testing::without(played(before, outcome.plan), "TREVALO/ORIGINAL"),
                  testing::without(testing::snapshot_tree(tree.root()), "TREVALO/ORIGINAL"));
        EXPECT_EQ(outcome.originals_kept,
                  count_kept_originals(data).value_or(0) - originals_before);
        ASSERT_EQ(real.started.size(), 1U);
        ASSERT_FALSE(outcome.plan.game_command.empty());
        EXPECT_EQ(outcome.plan.game_command.front(), real.started[0].program.string());
        EXPECT_EQ(outcome.plan.game_command_folder, real.started[0].working_directory);
    }
}

// A few whole dry runs as a player reads them: the first line says how the plan was made, the last
// that it was a dry run, and the status is the one the real run ends with.
struct WholeDryRunCase {
    const char* name;
    const char* comspec;  // COMSPEC as the dry run found it; null: unset
    const char* missing;  // a file of the demo removed first; null: none
    GameStart game_start;
    ExitStatus status;
    const char* first_line_has;  // a part of the first line
    const char* line_has;        // a part of some other line; "" for none
    bool starts_game;            // whether the plan names a command that starts the game
};

// clang-format off
constexpr WholeDryRunCase whole_dry_run_cases[] = {
    {"the built-in interpreter", nullptr, nullptr, GameStart::Start, ExitStatus::Success,
     ": what the run would do, step by step.", "KOV.EXE would be SQUADATA\\BIN\\SQDDAY\\KOV.EXE.", true},
    {"COMSPEC set", "/bin/sh", nullptr, GameStart::Start, ExitStatus::Success,
     ", planned with the built-in interpreter: a real run would carry out the command lines with COMSPEC (/bin/sh)", "", true},
    {"the variant missing", nullptr, "SQUADATA/BIN/SQDDAY/KOV.EXE", GameStart::Start, ExitStatus::Refused,
     ": what the run would do", "is missing in the game directory; KOV.EXE was left as it was", false},
    {"the game left to the caller", nullptr, nullptr, GameStart::LeaveToCaller, ExitStatus::Success,
     ": what the run would do", "KOV.EXE would be SQUADATA\\BIN\\SQDDAY\\KOV.EXE.", false},
};
// clang-format on

TEST(DryRunTest, ItsFirstAndLastLinesAndItsStatusAreThoseOfTheRun) {
    testing::WorkingDirectoryGuard restore_working_directory;
    for (const WholeDryRunCase& test : whole_dry_run_cases) {
        SCOPED_TRACE(test.name);
        testing::TemporaryTree tree;
        testing::TemporaryTree scratch_place;
        copy_demo_campaign(tree);
        if (test.missing != nullptr) {
            fs::remove(tree / test.missing);
        }
        const fs::path data = tree / "TREVALO";
        UnitCase unit{.unit = find_unit_by_code("JG52"), .phase = 3};
        DryRunOutcome outcome;
        {
            const RunPlace place{.start_folder = tree.root(), .data_directory = data};
            std::string error;
            const auto scratch = make_scratch_copy(place, error, scratch_place.root());
            ASSERT_NE(scratch, nullptr) << error;
            testing::Timeline timeline;
            testing::TimelineFrontend frontend{timeline};
            Console console{frontend};
            testing::Typist(frontend.keyboard).key();
            RunRequest request{.open_mode = std::nullopt,
                               .squadron = unit.unit,
                               .answers = {.phase = 3, .start_mode = std::nullopt},
                               .game_start = test.game_start};
            outcome = plan_run(console, request, place, *scratch);
        }
        // (The real binary plans with COMSPEC in its environment in the end-to-end tests.)
        if (test.comspec != nullptr) {
            outcome.comspec = test.comspec;
        }
        const std::vector<std::string> lines =
            dry_run_lines(outcome, {.start_folder = tree.root(), .data_directory = data});
        EXPECT_EQ(outcome.end.exit_status, test.status) << outcome.end.message;
        EXPECT_EQ(lines.front().find("Dry run in " + data.string()), 0U) << lines.front();
        EXPECT_NE(lines.front().find(test.first_line_has), std::string::npos) << lines.front();
        EXPECT_EQ(lines.back(),
                  "This was a dry run: nothing was changed, and nothing was started.");
        std::string all = outcome.end.message;
        for (const std::string& line : lines) {
            all += line + "\n";
        }
        EXPECT_NE(all.find(test.line_has), std::string::npos) << all;
        EXPECT_EQ(!outcome.plan.game_command.empty(), test.starts_game);
    }
}

// From the intro, through the main menu: the walk a player takes is planned as a given mode is.
TEST(DryRunTest, TheWalkFromTheIntroIsPlannedToo) {
    testing::WorkingDirectoryGuard restore_working_directory;
    testing::TemporaryTree tree;
    testing::TemporaryTree scratch_place;
    copy_demo_campaign(tree);
    const RunPlace place{.start_folder = tree.root(), .data_directory = tree / "TREVALO"};
    const TreeSnapshot before = testing::snapshot_tree(tree.root());
    std::string error;
    const auto scratch = make_scratch_copy(place, error, scratch_place.root());
    ASSERT_NE(scratch, nullptr) << error;
    testing::Timeline timeline;
    testing::TimelineFrontend frontend{timeline};
    Console console{frontend};
    testing::Typist(frontend.keyboard).key().key().answer("2");
    RunRequest from_the_intro;
    const DryRunOutcome outcome = plan_run(console, from_the_intro, place, *scratch);

    EXPECT_EQ(exit_code(outcome.end.exit_status), 0) << outcome.end.message;
    EXPECT_TRUE(timeline.screens_ending("Choose KOV Trevalo mode >>").size() == 1U);
    ASSERT_EQ(outcome.plan.steps.size(), 2U);
    EXPECT_EQ(outcome.plan.steps[0].what, "DEL KOV.EXE, COPY SQUADATA\\BIN\\OPENNITE\\KOV.EXE");
    ASSERT_EQ(outcome.plan.steps[0].changes.size(), 1U);
    EXPECT_EQ(outcome.plan.steps[0].changes[0].effect, FileEffect::CopiedReplacing);
    EXPECT_EQ(outcome.plan.steps[1].what, "KOV.EXE");
    EXPECT_EQ(outcome.plan.game_command,
              std::vector<std::string>{(fs::weakly_canonical(tree.root()) / "KOV.EXE").string()});
    EXPECT_EQ(testing::snapshot_tree(tree.root()), before);
}

// What --restore would put back and remove is what it then does; the plan leaves the trees alone.
TEST(DryRunTest, TheRestoresPlanIsWhatTheRestoreThenDoes) {
    testing::WorkingDirectoryGuard restore_working_directory;
    testing::TemporaryTree tree;
    testing::TemporaryTree scratch_place;
    copy_demo_campaign(tree);
    tree.write("SIDE.DAT", "the game's own side file");
    tree.write("TREVALO/README.TXT", "the add-on's notes, which the set-up's del *.txt takes");
    const fs::path data = tree / "TREVALO";
    for (const char* code : {"19", "JG52"}) {
        ProgramRun run(data, /*keep_originals=*/true);
        ASSERT_EQ(
            exit_code(run.with_answers({.unit = find_unit_by_code(code), .phase = 2}).exit_status),
            0);
    }
    tree.write("PHASE.DAT", "changed since by the player");  // left alone by the restore
    const TreeSnapshot before = testing::snapshot_tree(tree.root());
    const auto stamps_before = file_stamps(tree.root());

    const RunPlace place{.start_folder = tree.root(), .data_directory = data};
    std::string error;
    RestorePlan plan;
    {
        const auto scratch = make_scratch_copy(place, error, scratch_place.root());
        ASSERT_NE(scratch, nullptr) << error;
        plan = plan_restore(place, *scratch);
    }
    EXPECT_EQ(testing::snapshot_tree(tree.root()), before);
    EXPECT_EQ(file_stamps(tree.root()), stamps_before);

    SystemFileCopier copier;
    const RestoreReport report = restore_originals(data, copier);
    EXPECT_EQ(plan.exit_status, ExitStatus::Refused);
    EXPECT_FALSE(report.all_restored());
    const TreeSnapshot after =
        testing::without(testing::snapshot_tree(tree.root()), "TREVALO/ORIGINAL");
    std::vector<std::string> expected = {plan.lines.front()};
    for (const auto& [path, value] : testing::without(before, "TREVALO/ORIGINAL")) {
        if (value != "folder" && !after.contains(path)) {
            expected.push_back("would remove " + fs::path(path).make_preferred().string());
        } else if (value != "folder" && after.at(path) != value) {
            expected.push_back("would put back " + fs::path(path).make_preferred().string());
        }
    }
    for (const auto& [path, value] : after) {
        if (!before.contains(path)) {
            expected.push_back("would put back " + fs::path(path).make_preferred().string());
        }
    }
    std::sort(expected.begin() + 1, expected.end(),
              [](const std::string& left, const std::string& right) {
                  return left.substr(left.rfind(' ')) < right.substr(right.rfind(' '));
              });
    ASSERT_GT(plan.lines.size(), expected.size());
    EXPECT_EQ(
        std::vector<std::string>(plan.lines.begin(),
                                 plan.lines.begin() + static_cast<std::ptrdiff_t>(expected.size())),
        expected);
    EXPECT_NE(
        std::find(plan.lines.begin(), plan.lines.end(),
                  "Left alone, changed since trevalo left it: PHASE.DAT in the game directory"),
        plan.lines.end());
    EXPECT_EQ(plan.lines.back(), "This was a dry run: nothing was changed.");
}

}  // namespace
}  // namespace trevalo::menus_testing
