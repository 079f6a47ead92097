// The dry run's plan: recorded from the interpreter, the shell and the process runner while the
// run goes through the scratch copy, then written out.
#include "app/run_plan.hpp"

#include <array>
#include <fstream>
#include <system_error>

#include "dosname/dos_path.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

// Compares two files in 64 KiB chunks, one chunk from each at a time; a chunk of different length
// or content ends with false at once. Equal means both streams reached end of file together. A
// file that could not be opened fails before any read, so it never counts as equal. Example: two
// 100000-byte files give 65536 bytes, then 34464, and then both stand at end of file.
bool same_bytes(const fs::path& first, const fs::path& second) {
    std::ifstream one(first, std::ios::binary);
    std::ifstream two(second, std::ios::binary);
    std::array<char, 64 * 1024> one_buffer{};
    std::array<char, 64 * 1024> two_buffer{};
    while (one && two) {
        one.read(one_buffer.data(), one_buffer.size());
        two.read(two_buffer.data(), two_buffer.size());
        if (one.gcount() != two.gcount() ||
            !std::equal(one_buffer.begin(), one_buffer.begin() + one.gcount(),
                        two_buffer.begin())) {
            return false;
        }
    }
    return one.eof() && two.eof();
}

// A word as a POSIX shell would need it written: quoted when it holds anything but plain letters.
std::string shell_word(const std::string& word) {
    constexpr std::string_view plain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./:=@%+,-";
    // An empty word is quoted too, as '', so that it still stands as one argument.
    if (!word.empty() && word.find_first_not_of(plain) == std::string::npos) {
        return word;
    }
    std::string quoted = "'";
    for (const char letter : word) {
        // Inside single quotes a quote cannot be escaped, so it closes the quotes, adds an escaped
        // quote and reopens them: it's becomes 'it'\''s'.
        quoted += letter == '\'' ? std::string("'\\''") : std::string(1, letter);
    }
    return quoted + "'";
}

std::string change_line(const PlannedChange& change) {
    const std::string from = change.from.string();
    const std::string to = change.to.string();
    switch (change.effect) {
        case FileEffect::CopiedNew:
            return "copied " + from + " to " + to + " (new)";
        case FileEffect::CopiedReplacing:
            return "copied " + from + " to " + to + ", replacing it";
        case FileEffect::LeftSame:
            return "left " + to + " as it is: the same as " + from;
        case FileEffect::Deleted:
            return "deleted " + from;
        case FileEffect::DeletedEmptyMarker:
            return "deleted " + from + " (an empty marker)";
        case FileEffect::Renamed:
            return "renamed " + from + " to " + to;
        case FileEffect::CopyRefused:
            return "could not copy " + from + " to " + to;
        case FileEffect::DeleteRefused:
            return "could not delete " + from;
        case FileEffect::RenameRefused:
            return "could not rename " + from + " to " + to;
    }
    // Reached only for a value outside the enumeration; the change then prints as an empty line.
    return {};
}

// "In all: ..." over every step.
std::string totals_line(const RunPlan& plan) {
    // One counter per effect, sized from RenameRefused, the last enumerator, so RenameRefused must
    // stay last.
    std::array<int, static_cast<std::size_t>(FileEffect::RenameRefused) + 1> counts{};
    for (const PlannedStep& step : plan.steps) {
        for (const PlannedChange& change : step.changes) {
            ++counts[static_cast<std::size_t>(change.effect)];
        }
    }
    const auto count = [&](FileEffect effect) {
        return std::to_string(counts[static_cast<std::size_t>(effect)]);
    };
    const int deleted = counts[static_cast<std::size_t>(FileEffect::Deleted)] +
                        counts[static_cast<std::size_t>(FileEffect::DeletedEmptyMarker)];
    const int refused = counts[static_cast<std::size_t>(FileEffect::CopyRefused)] +
                        counts[static_cast<std::size_t>(FileEffect::DeleteRefused)] +
                        counts[static_cast<std::size_t>(FileEffect::RenameRefused)];
    std::string line = "In all: " + count(FileEffect::CopiedNew) + " new files, " +
                       count(FileEffect::CopiedReplacing) + " replaced, " +
                       count(FileEffect::LeftSame) + " left as they are, " +
                       std::to_string(deleted) + " deleted, " + count(FileEffect::Renamed) +
                       " renamed";
    // The clause appears only when some change was refused; otherwise the line ends after the
    // renames, e.g. "In all: 2 new files, 0 replaced, 0 left as they are, 1 deleted, 0 renamed."
    if (refused > 0) {
        line += ", " + std::to_string(refused) + " changes that could not be made";
    }
    return line + ".";
}

}  // namespace

bool copy_would_leave_target(const fs::path& source, const fs::path& target) {
    std::error_code error;
    const fs::file_status source_status = fs::status(source, error);
    const fs::file_status target_status = fs::status(target, error);
    // The cheap checks come first: the target must be a regular file with the source's permission
    // bits, size and modification time. Only then are the bytes read and compared.
    if (error || !fs::is_regular_file(target_status) ||
        source_status.permissions() != target_status.permissions() ||
        fs::file_size(source, error) != fs::file_size(target, error) ||
        fs::last_write_time(source, error) != fs::last_write_time(target, error) || error) {
        return false;
    }
    return same_bytes(source, target);
}

// Maps a scratch path back to the player's through the scratch copy, then makes it relative to the
// player's game directory. Example: TREVALO/19.txt under the scratch game folder becomes
// "TREVALO/19.txt".
fs::path game_relative(const ScratchCopy& scratch, const fs::path& scratch_path) {
    return scratch.to_player(scratch_path).lexically_relative(scratch.player_game_directory());
}

void PlanRecorder::copying(const fs::path& source, const fs::path& target) {
    std::error_code error;
    // Leaving the target as it is is tested first, since an identical target also exists. A target
    // whose existence cannot be checked counts as new.
    const FileEffect effect = copy_would_leave_target(source, target) ? FileEffect::LeftSame
                              : fs::exists(target, error)             ? FileEffect::CopiedReplacing
                                                                      : FileEffect::CopiedNew;
    m_pending =
        PlannedChange{effect, game_relative(m_scratch, source), game_relative(m_scratch, target)};
}

void PlanRecorder::removing(const fs::path& file) {
    m_pending = PlannedChange{FileEffect::Deleted, game_relative(m_scratch, file), {}};
}

void PlanRecorder::renaming(const fs::path& from, const fs::path& to) {
    m_pending = PlannedChange{FileEffect::Renamed, game_relative(m_scratch, from),
                              game_relative(m_scratch, to)};
}

void PlanRecorder::changed(bool done) {
    if (!m_pending) {
        return;
    }
    if (!done) {
        // A failed change keeps its paths but turns into the matching refusal; every copy kind,
        // LeftSame included, becomes CopyRefused.
        m_pending->effect = m_pending->effect == FileEffect::Deleted   ? FileEffect::DeleteRefused
                            : m_pending->effect == FileEffect::Renamed ? FileEffect::RenameRefused
                                                                       : FileEffect::CopyRefused;
    }
    // A change heard before any step began gets an unnamed step of its own, so it is not lost.
    if (m_plan.steps.empty()) {
        m_plan.steps.push_back(PlannedStep{});
    }
    m_plan.steps.back().changes.push_back(std::move(*m_pending));
    // Cleared so that a second report for the same change adds nothing.
    m_pending.reset();
}

ProcessOutcome PlanningProcessRunner::run(const ProcessRequest& request) {
    const std::string scratch_game = m_scratch.game_directory().string();
    const std::string player_game = m_scratch.player_game_directory().string();
    m_plan.game_command = {m_scratch.to_player(request.program).string()};
    for (std::string argument : request.arguments) {
        // {dir} and {program} name the scratch's folders: the player's are meant.
        for (auto at = argument.find(scratch_game); at != std::string::npos;
             at = argument.find(scratch_game, at + player_game.size())) {
            // The next search starts after the inserted text, so a player folder that contains the
            // scratch folder's path is not replaced over and over. Example: with scratch
            // /tmp/s/KOV and player /home/p/KOV, "-c /tmp/s/KOV/a.conf" becomes "-c
            // /home/p/KOV/a.conf".
            argument.replace(at, scratch_game.size(), player_game);
        }
        m_plan.game_command.push_back(std::move(argument));
    }
    m_plan.game_command_folder = m_scratch.to_player(request.working_directory);
    // The note goes on the last step recorded so far, the one after which the game starts; with no
    // steps it is left out.
    if (!m_plan.steps.empty()) {
        m_plan.steps.back().note = "the game would start here";
    }
    return {};
}

// The reference stays valid only until the next step is pushed. Until then, the recorder adds the
// interpreter's changes to this same step.
PlannedStep& PlanningShell::begin_step(std::string what) {
    m_plan.steps.push_back(PlannedStep{.what = std::move(what), .changes = {}, .note = {}});
    return m_plan.steps.back();
}

void PlanningShell::end_step(const Status& status) {
    // A failure's detail becomes the note of the step just begun. A success leaves the note empty,
    // so the listing shows the changes or "no file changes".
    if (!status.ok() && !m_plan.steps.empty()) {
        m_plan.steps.back().note = status.stop().detail;
    }
}

Status PlanningShell::run(std::string_view command_line) {
    // The step is opened before the command runs, so the changes the recorder hears during it fall
    // into this step.
    begin_step(std::string(command_line));
    Status status = m_inner.run(command_line);
    end_step(status);
    return status;
}

Status PlanningShell::replace_file(const FileReplacement& replacement) {
    begin_step(std::string(replacement.delete_line) + ", " + std::string(replacement.copy_line));
    Status status = m_inner.replace_file(replacement);
    end_step(status);
    // Only a replacement that succeeded names the variant that KOV.EXE would be.
    if (status.ok()) {
        m_plan.game_variant = replacement.source;
    }
    return status;
}

Result<bool> PlanningShell::probe(std::string_view file_name) {
    const auto file = resolve_dos_path(m_inner.working_directory(), file_name);
    std::error_code error;
    // Whether the marker exists is read before the probe, which may delete an empty marker;
    // comparing this with the state afterwards is how that deletion is detected. A name that
    // cannot be resolved counts as absent.
    const bool was_there = file && fs::exists(*file, error);
    PlannedStep& step = begin_step("marker test of " + std::string(file_name));
    Result<bool> result = m_inner.probe(file_name);
    if (!result.ok()) {
        step.note = result.stop().detail;
    } else if (result.value()) {
        step.note = "it holds something: the squadron's files are in place";
    } else {
        if (was_there && !fs::exists(*file, error)) {
            step.changes.push_back(
                PlannedChange{FileEffect::DeletedEmptyMarker, game_relative(m_scratch, *file), {}});
        }
        step.note = "no marker with content: the squadron's files are set up afresh";
    }
    return result;
}

bool PlanningShell::remove_file(std::string_view file_name) {
    // The file is looked up before the removal, since afterwards it can no longer be found. A name
    // that find_in_folder does not find leaves no step at all.
    const auto file = find_in_folder(m_inner.working_directory(), file_name);
    const bool removed = m_inner.remove_file(file_name);
    if (file) {
        PlannedStep& step = begin_step("removal of the marker " + std::string(file_name));
        step.changes.push_back(
            PlannedChange{removed ? FileEffect::Deleted : FileEffect::DeleteRefused,
                          game_relative(m_scratch, *file),
                          {}});
        step.note = "so that the next run sets the squadron up afresh";
    }
    return removed;
}

std::vector<std::string> plan_lines(const RunPlan& plan) {
    std::vector<std::string> lines;
    for (const PlannedStep& step : plan.steps) {
        lines.push_back(step.what);
        for (const PlannedChange& change : step.changes) {
            lines.push_back("    " + change_line(change));
        }
        // A note stands in place of "no file changes", so every step shows at least one line under
        // its heading.
        if (!step.note.empty()) {
            lines.push_back("    " + step.note);
        } else if (step.changes.empty()) {
            lines.push_back("    no file changes");
        }
    }
    lines.push_back(totals_line(plan));
    if (!plan.game_variant.empty()) {
        lines.push_back("KOV.EXE would be " + plan.game_variant + ".");
    }
    if (!plan.game_command.empty()) {
        std::string command;
        for (const std::string& word : plan.game_command) {
            command += (command.empty() ? "" : " ") + shell_word(word);
        }
        lines.push_back("The game would be started in " + plan.game_command_folder.string() +
                        " with: " + command);
    }
    return lines;
}

}  // namespace trevalo
