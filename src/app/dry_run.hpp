// `trevalo --dry-run`: the run, or the restore, carried out by the program's own code on a scratch
// copy of the game directory, and the plan of what it would change; the player's folders are
// never written, even when the dry run is killed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/main_flow.hpp"
#include "app/run_plan.hpp"
#include "console/console.hpp"

namespace trevalo {

// Where a job runs: the folder trevalo was started in, and the data directory (the working
// directory once -C has moved it).
struct RunPlace {
    std::filesystem::path start_folder;
    std::filesystem::path data_directory;
};

// What a dry run of a run found: the plan, the run's end, and the counts around it.
struct DryRunOutcome {
    RunPlan plan;
    ProgramEnd end;
    int originals_kept = 0;              // originals the run would keep, not kept before
    std::vector<std::string> put_right;  // what an earlier, killed run left, put right first
    std::optional<std::string> comspec;  // COMSPEC, which the real run would use instead
};

// The scratch copy of the place's game directory, in `parent` (by default the user's cache, as
// scratch_parent finds it); null with the reason.
std::unique_ptr<ScratchCopy> make_scratch_copy(const RunPlace& place, std::string& error,
                                               std::filesystem::path parent = {});

// The run on the scratch copy with this console: every page as a real run shows it, the built-in
// interpreter carrying out the lines (whatever COMSPEC says) and no program started.
DryRunOutcome plan_run(Console& console, RunRequest& request, const RunPlace& place,
                       const ScratchCopy& scratch);

// The dry run's text: a first line that says where and how it was planned, the plan, the
// originals, and a last line that says it was a dry run.
std::vector<std::string> dry_run_lines(const DryRunOutcome& outcome, const RunPlace& place);

// The restore on a scratch copy: what it would put back, remove and leave alone, and the exit
// status the restore would end with.
struct RestorePlan {
    std::vector<std::string> lines;
    ExitStatus exit_status = ExitStatus::Success;
};
RestorePlan plan_restore(const RunPlace& place, const ScratchCopy& scratch);

}  // namespace trevalo
