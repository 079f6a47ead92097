// A dry run's plan: each step the run took on the scratch copy (a command line, the marker test,
// the replacement of KOV.EXE, the start of the game) and what it did to each file, as the real
// interpreter and shell reported it; and the plan written out for the player.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/scratch_copy.hpp"
#include "shell/file_change_listener.hpp"
#include "shell/process_runner.hpp"
#include "shell/system_shell.hpp"

namespace trevalo {

enum class FileEffect : std::uint8_t {
    CopiedNew,           // the target was not there
    CopiedReplacing,     // the target was there, and differed
    LeftSame,            // the target already held the source's bytes, permissions and time
    Deleted,             //
    DeletedEmptyMarker,  // the marker test's empty marker
    Renamed,             //
    CopyRefused,         // the change could not be made: the real run fails there too
    DeleteRefused,       //
    RenameRefused,       //
};

// Paths relative to the game directory: "TREVALO/19.txt", "SIDE.DAT".
struct PlannedChange {
    FileEffect effect = FileEffect::Deleted;
    std::filesystem::path from;  // the source, the file deleted, the old name
    std::filesystem::path to;    // the target, the new name
};

struct PlannedStep {
    std::string what;  // the command line, or what the step was ("marker test of 19.txt")
    std::vector<PlannedChange> changes;
    std::string note;  // the marker test's outcome, a failure's report
};

struct RunPlan {
    std::vector<PlannedStep> steps;
    std::string game_variant;  // the file put in place as KOV.EXE, as its copy line names it
    // The program that would start the game and its arguments, and the folder it would start in;
    // empty when the run did not come to it.
    std::vector<std::string> game_command;
    std::filesystem::path game_command_folder;
};

// Whether a copy finds its target already as the copy would leave it: the source's bytes,
// permission bits and modification time. The plan calls such a copy "left as it is". The copy
// that leaves such a target untouched must judge it the same way: when it has its own test, this
// one is to call it.
bool copy_would_leave_target(const std::filesystem::path& source,
                             const std::filesystem::path& target);

// A path of the scratch copy as the player's, relative to the game directory.
std::filesystem::path game_relative(const ScratchCopy& scratch,
                                    const std::filesystem::path& scratch_path);

// Hears the interpreter's changes on the scratch copy and adds them to the plan's last step.
class PlanRecorder final : public FileChangeListener {
public:
    PlanRecorder(RunPlan& plan, const ScratchCopy& scratch) : m_plan(plan), m_scratch(scratch) {}
    void copying(const std::filesystem::path& source, const std::filesystem::path& target) override;
    void removing(const std::filesystem::path& file) override;
    void renaming(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void changed(bool done) override;

private:
    RunPlan& m_plan;
    const ScratchCopy& m_scratch;
    std::optional<PlannedChange> m_pending;
};

// Starts nothing: records what would have been started (in the player's folders) as the game's
// command, and answers that it ran and ended well.
class PlanningProcessRunner final : public ProcessRunner {
public:
    PlanningProcessRunner(RunPlan& plan, const ScratchCopy& scratch)
        : m_plan(plan), m_scratch(scratch) {}
    ProcessOutcome run(const ProcessRequest& request) override;

private:
    RunPlan& m_plan;
    const ScratchCopy& m_scratch;
};

// The real shell on the scratch copy, each of its steps a step of the plan.
class PlanningShell final : public Shell {
public:
    PlanningShell(SystemShell& inner, RunPlan& plan, const ScratchCopy& scratch)
        : m_inner(inner), m_plan(plan), m_scratch(scratch) {}
    Status run(std::string_view command_line) override;
    Status replace_file(const FileReplacement& replacement) override;
    Status change_directory(std::string_view path) override {
        return m_inner.change_directory(path);
    }
    Result<bool> probe(std::string_view file_name) override;
    bool file_exists(std::string_view path) override { return m_inner.file_exists(path); }
    bool remove_file(std::string_view file_name) override;
    Status check_startable(std::string_view path) override { return m_inner.check_startable(path); }

private:
    PlannedStep& begin_step(std::string what);
    void end_step(const Status& status);

    SystemShell& m_inner;
    RunPlan& m_plan;
    const ScratchCopy& m_scratch;
};

// The plan's steps, one line for the step and one for each change, then the totals, which
// variant would be KOV.EXE and the command that would start the game.
std::vector<std::string> plan_lines(const RunPlan& plan);

}  // namespace trevalo
