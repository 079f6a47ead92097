// The dry run: the scratch copy, the real shell on it with the plan's recorders, and the texts.
#include "app/dry_run.hpp"

#include <system_error>

#include "app/launcher.hpp"
#include "app/originals_report.hpp"
#include "app/system_setup.hpp"
#include "dosname/dos_path.hpp"
#include "originals/leftovers.hpp"
#include "originals/originals_keeper.hpp"
#include "originals/originals_restore.hpp"
#include "platform/file_copy.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

// Only the Added and Replaced kinds return early. Removed, and any value not listed, falls out of
// the switch to the removed prefix, so every difference gets a line.
std::string difference_line(const TreeDifference& difference, std::string_view added,
                            std::string_view replaced, std::string_view removed) {
    switch (difference.kind) {
        case TreeDifference::Kind::Added:
            return std::string(added) + difference.path.string();
        case TreeDifference::Kind::Replaced:
            return std::string(replaced) + difference.path.string();
        case TreeDifference::Kind::Removed:
            break;
    }
    return std::string(removed) + difference.path.string();
}

// What a killed run left, put right first on the scratch copy as a run would put it right.
std::vector<std::string> put_leftovers_right(const RunPlace& place, const ScratchCopy& scratch) {
    // Each problem that clear_leftovers cannot solve becomes a line of its own. Then each change
    // this made in the originals folder is listed, measured against the original tree.
    std::vector<std::string> lines;
    const fs::path scratch_data = scratch.to_scratch(place.data_directory);
    for (const std::string& problem : clear_leftovers(scratch_data, game_program)) {
        lines.push_back("could not be put right: " + problem);
    }
    for (const TreeDifference& difference :
         scratch.differences(OriginalsLayout::of(place.data_directory).folder)) {
        // Added and replaced entries read the same here, because either way an earlier file was
        // put back.
        lines.push_back(difference_line(difference, "put back ", "put back ", "removed "));
    }
    return lines;
}

// A folder whose count cannot be read counts as zero, so the difference taken in plan_run stays
// defined.
int originals_count(const fs::path& data_directory) {
    return count_kept_originals(data_directory).value_or(0);
}

// The shell parts of a real run, changed for the scratch copy: the built-in interpreter, no
// program started, no emulator log, every change heard by the recorder.
ShellSetup planning_setup(const RunPlace& place, const fs::path& scratch_data, RunPlan& plan,
                          const ScratchCopy& scratch, FileChangeListener& recorder) {
    // The process runner records what would be started instead of starting it. A missing comspec
    // selects the built-in interpreter, and the working directory is the scratch copy, so nothing
    // touches the real game.
    ShellSetup setup = system_shell_setup(place.start_folder);
    setup.processes = std::make_unique<PlanningProcessRunner>(plan, scratch);
    setup.comspec = std::nullopt;
    setup.working_directory = scratch_data;
    setup.emulators.log_file.clear();
    setup.listener = &recorder;
    return setup;
}

}  // namespace

std::unique_ptr<ScratchCopy> make_scratch_copy(const RunPlace& place, std::string& error,
                                               fs::path parent) {
    const fs::path game_directory = place.data_directory.parent_path();
    if (parent.empty()) {
        parent = scratch_parent(game_directory);
    }
    if (parent.empty()) {
        error = "there is no folder for a scratch copy outside the game directory";
        return nullptr;
    }
    // A run reaches the data directory and the variants' folder; the journal of the originals is
    // written into in place, so it gets a copy of its own.
    const std::string_view variant = variant_program(LaunchVariant::OpenDaytime);
    // The variants' folder is the part of the variant's program path before its first backslash.
    // With "X\\Y.EXE" it is "X"; with no backslash, the whole path is used. If no folder is found
    // in the game directory, the plain name below it is used.
    const std::string variants_folder(variant.substr(0, variant.find('\\')));
    const ScratchContents contents{
        .game_directory = game_directory,
        .reached_folders = {place.data_directory, find_in_folder(game_directory, variants_folder)
                                                      .value_or(game_directory / variants_folder)},
        .copied_folders = {OriginalsLayout::of(place.data_directory).folder}};
    return ScratchCopy::make(contents, parent, error);
}

DryRunOutcome plan_run(Console& console, RunRequest& request, const RunPlace& place,
                       const ScratchCopy& scratch) {
    DryRunOutcome outcome;
    outcome.comspec = resolved_comspec(place.start_folder);
    // Leftovers are put right before the shell runs, so the plan starts from the same state a real
    // run would start from.
    outcome.put_right = put_leftovers_right(place, scratch);
    const fs::path scratch_data = scratch.to_scratch(place.data_directory);
    const int originals_before = originals_count(scratch_data);
    std::error_code error;
    // Errors from changing folders are ignored. The shell works in the scratch copy, and the data
    // directory is made current again afterwards.
    fs::current_path(scratch_data, error);
    {
        PlanRecorder recorder(outcome.plan, scratch);
        SystemShell system(console,
                           planning_setup(place, scratch_data, outcome.plan, scratch, recorder));
        PlanningShell shell(system, outcome.plan, scratch);
        outcome.end = run_program(console, shell, request);
    }  // the originals' journal is written out as the shell goes
    fs::current_path(place.data_directory, error);
    // Counting only after the block has closed matters: the recorder and shells are gone by then,
    // so the journal is complete. The difference is the number of originals this run kept, e.g. 7
    // after minus 4 before gives 3.
    outcome.originals_kept = originals_count(scratch_data) - originals_before;
    return outcome;
}

std::vector<std::string> dry_run_lines(const DryRunOutcome& outcome, const RunPlace& place) {
    std::vector<std::string> lines;
    const std::string where = "Dry run in " + place.data_directory.string();
    // A resolved comspec means the plan used a different interpreter than a real run would, and
    // that such a run keeps no originals. Both facts are said first.
    if (outcome.comspec) {
        lines.push_back(where +
                        ", planned with the built-in interpreter: a real run would carry "
                        "out the command lines with COMSPEC (" +
                        *outcome.comspec + ") and keep no originals.");
    } else {
        lines.push_back(where + ": what the run would do, step by step.");
    }
    if (!outcome.put_right.empty()) {
        lines.emplace_back("What an earlier run left, put right first");
        for (const std::string& line : outcome.put_right) {
            lines.push_back("    " + line);
        }
    }
    const std::vector<std::string> plan = plan_lines(outcome.plan);
    lines.insert(lines.end(), plan.begin(), plan.end());
    // An end with no message adds no line. Otherwise the wording depends on whether the status is
    // Success.
    if (!outcome.end.message.empty()) {
        lines.push_back(outcome.end.exit_status == ExitStatus::Success
                            ? "The run ended here: " + outcome.end.message + "."
                            : "The run would end here with status " +
                                  std::to_string(exit_code(outcome.end.exit_status)) + ": " +
                                  outcome.end.message + ".");
    }
    // The originals folder is shown relative to the game directory. With data in /g/DATA and
    // originals in /g/KEEP, the line reads "KEEP".
    const fs::path originals = OriginalsLayout::of(place.data_directory)
                                   .folder.lexically_relative(place.data_directory.parent_path());
    lines.push_back("Originals that would be kept in " + originals.string() +
                    " before their first change: " + std::to_string(outcome.originals_kept) + ".");
    lines.emplace_back("This was a dry run: nothing was changed, and nothing was started.");
    return lines;
}

RestorePlan plan_restore(const RunPlace& place, const ScratchCopy& scratch) {
    RestorePlan plan;
    const fs::path scratch_data = scratch.to_scratch(place.data_directory);
    plan.lines.push_back("Dry run of the restore in " + place.data_directory.string() +
                         ": what it would do.");
    (void)clear_leftovers(scratch_data, game_program);
    SystemFileCopier copier;
    const RestoreReport report = restore_originals(scratch_data, copier);
    for (const TreeDifference& difference :
         scratch.differences(OriginalsLayout::of(place.data_directory).folder)) {
        plan.lines.push_back(
            difference_line(difference, "would put back ", "would put back ", "would remove "));
    }
    std::string text = restore_report_text(report);
    // The report text is split at each newline. "a\nb\n" gives "a" and "b", with no empty line
    // after the last newline, and an empty text adds no lines.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        plan.lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    plan.lines.emplace_back("This was a dry run: nothing was changed.");
    plan.exit_status = restore_exit_status(report);
    return plan;
}

}  // namespace trevalo
