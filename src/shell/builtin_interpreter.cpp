// The built-in command interpreter: copy, del and ren on the file system, and program start.
#include "shell/builtin_interpreter.hpp"

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "dosname/dos_path.hpp"
#include "dosname/dos_pattern.hpp"
#include "launch/program_kind.hpp"
#include "shell/shell.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

// The interpreter's messages, worded as a DOS command interpreter words them.
constexpr std::string_view file_not_found = "File not found";
constexpr std::string_view path_not_found = "Path not found";
constexpr std::string_view required_parameter_missing = "Required parameter missing";
constexpr std::string_view too_many_parameters = "Too many parameters";
constexpr std::string_view copied_onto_itself = "File cannot be copied onto itself";
constexpr std::string_view access_denied = "Access denied";
constexpr std::string_view disk_full = "Insufficient disk space";
constexpr std::string_view creation_error = "File creation error";
constexpr std::string_view invalid_destination = "Invalid destination: name one file or a folder";
constexpr std::string_view duplicate_or_not_found = "Duplicate file name or file not found";
constexpr std::string_view invalid_parameter = "Invalid parameter";
constexpr std::string_view bad_command = "Bad command or file name";
constexpr std::string_view insufficient_memory = "Insufficient memory";

// What a program name without an extension may stand for, tried in this order.
constexpr std::array<std::string_view, 3> program_extensions = {".COM", ".EXE", ".BAT"};

std::string_view copy_failure_message(const std::error_code& error) {
    if (error == std::errc::no_space_on_device || error == std::errc::file_too_large) {
        return disk_full;
    }
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
        error == std::errc::read_only_file_system || error == std::errc::is_a_directory) {
        return access_denied;
    }
    return creation_error;
}

std::string copied_count_line(int count) {
    char line[48];
    std::snprintf(line, sizeof line, "%9d file(s) copied", count);
    return line;
}

// A name a file can have inside its folder: no path, no drive, not a folder entry.
bool usable_file_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("\\/:\0", 4)) == std::string_view::npos;
}

// One change of a file, journaled when there is a keeper: the keeper keeps the original and records
// the change before it happens (and may refuse it), and learns afterwards whether it happened. The
// result is the keeper's refusal or the change's own error.
template <class Before, class Change>
std::error_code change_kept(OriginalsKeeper* keeper, Before before, Change change) {
    if (keeper != nullptr) {
        if (const std::error_code refused = before(*keeper)) {
            return refused;
        }
    }
    const std::error_code error = change();
    if (keeper != nullptr) {
        keeper->after_change(!error);
    }
    return error;
}

// The folder named by the part of a path before its last name ("" is the working directory).
std::optional<fs::path> folder_of(const fs::path& working_directory, std::string_view folder_text) {
    auto folder = resolve_dos_path(working_directory, folder_text);
    if (folder && is_folder(*folder)) {
        return folder;
    }
    return std::nullopt;
}

// "<name>: <message> (<the system's reason>)", the reason a line failed.
LineFailure failure_of(const fs::path& file, std::string_view message,
                       const std::error_code& error) {
    std::string reason = file.filename().string();
    reason += ": ";
    reason += message;
    reason += " (";
    reason += error.message();
    reason += ")";
    return LineFailure{std::move(reason)};
}

// The program a line's first word names: the file itself, or, for a name without an extension,
// the first of the name with ".COM", ".EXE" or ".BAT" that is there, as on DOS.
std::optional<fs::path> find_program(const fs::path& working_directory, std::string_view word) {
    std::optional<fs::path> program = resolve_dos_path(working_directory, word);
    if (!program && split_name(split_dos_path(word).name).extension.empty()) {
        for (const std::string_view extension : program_extensions) {
            program =
                resolve_dos_path(working_directory, std::string(word) + std::string(extension));
            if (program) {
                break;
            }
        }
    }
    return program;
}

std::string_view start_failure_reason(StartError error) {
    switch (error) {
        case StartError::NotFound:
            return "it is not there";
        case StartError::NotRunnable:
            return "it is not a program this system can run";
        case StartError::OutOfMemory:
            return "the system has too little memory for it";
        case StartError::None:
        case StartError::Other:
            break;
    }
    return "the system refused to start it";
}

// The line's operands when there are from `least` to `most` of them; otherwise nothing, after the
// interpreter's message for too few or too many.
std::optional<std::vector<std::string_view>> counted_operands(Console& console,
                                                              const CommandLine& command,
                                                              std::size_t least, std::size_t most) {
    std::vector<std::string_view> names = operands(command);
    if (names.size() < least) {
        console.print_line(required_parameter_missing);
        return std::nullopt;
    }
    if (names.size() > most) {
        console.print_line(too_many_parameters);
        return std::nullopt;
    }
    return names;
}

// The files a copy line takes: all files of a folder, or those of a folder matching a pattern.
struct CopySources {
    std::string_view folder_text;  // the folder as the line spells it, for the names it lists
    std::optional<fs::path> folder;
    std::string_view pattern;
    std::vector<fs::path> files;
};

CopySources find_copy_sources(const fs::path& working_directory, std::string_view source_text) {
    CopySources sources{.folder_text = split_dos_path(source_text).folder,
                        .folder = std::nullopt,
                        .pattern = split_dos_path(source_text).name,
                        .files = {}};
    if (auto whole = resolve_dos_path(working_directory, source_text); whole && is_folder(*whole)) {
        sources.folder = std::move(whole);
        sources.folder_text = source_text;
        sources.pattern = "*.*";
    } else {
        sources.folder = folder_of(working_directory, sources.folder_text);
    }
    if (sources.folder) {
        sources.files = matching_files(*sources.folder, sources.pattern);
    }
    return sources;
}

// Where a copy line puts its files: a folder (the working directory when the line names none),
// and a new name when the line names one file to receive the one source.
struct CopyDestination {
    fs::path folder;
    std::string new_name;  // empty: every file keeps its own name
};

// The destination of a copy line, or the message that refuses the line.
std::variant<CopyDestination, std::string_view> find_copy_destination(
    const fs::path& working_directory, const std::vector<std::string_view>& names,
    std::size_t source_count) {
    if (names.size() < 2) {
        return CopyDestination{working_directory, {}};
    }
    if (auto folder = folder_of(working_directory, names[1])) {
        return CopyDestination{std::move(*folder), {}};
    }
    const DosPathParts destination = split_dos_path(names[1]);
    auto parent = folder_of(working_directory, destination.folder);
    if (!parent) {
        return path_not_found;
    }
    if (source_count != 1 || !usable_file_name(destination.name) ||
        has_wildcards(destination.name)) {
        return invalid_destination;
    }
    return CopyDestination{std::move(*parent), std::string(destination.name)};
}

// The name a copy lists for a file of a pattern: the folder as the line spelt it, and the name.
std::string listed_name(std::string_view folder_text, const std::string& file_name) {
    std::string shown(folder_text);
    if (!shown.empty()) {
        shown += '\\';
    }
    shown += file_name;
    return shown;
}

// Copies each source into the destination, listing the names when there may be several, and
// counting what was copied; the first file that could not be written is the line's failure.
LineResult copy_files(Console& console, FileCopier& copier, OriginalsKeeper* keeper,
                      const CopySources& sources, const CopyDestination& destination) {
    const bool list_names = has_wildcards(sources.pattern) || sources.files.size() > 1;
    FolderIndex destination_names(destination.folder);
    // A file can only meet itself when both folders are one. (A copy never writes into the
    // target's own file but replaces it, so even a file reached another way would survive.)
    std::error_code same_folder_error;
    const bool same_folder = fs::equivalent(*sources.folder, destination.folder, same_folder_error);
    LineResult failure;
    int copied = 0;
    for (const fs::path& source : sources.files) {
        const std::string source_name = source.filename().string();
        if (list_names) {
            console.print_line(listed_name(sources.folder_text, source_name));
        }
        const std::string wanted_name =
            destination.new_name.empty() ? source_name : destination.new_name;
        const std::optional<std::string> existing = destination_names.find(wanted_name);
        if (existing && same_folder && *existing == source_name) {
            console.print_line(copied_onto_itself);  // the file is already what it should be
            continue;
        }
        const fs::path target = destination.folder / (existing ? *existing : wanted_name);
        const std::error_code error = change_kept(
            keeper, [&](OriginalsKeeper& kept) { return kept.before_copy(source, target); },
            [&] { return copier.copy(source, target); });
        if (error) {
            console.print_line(copy_failure_message(error));
            if (!failure) {
                failure = failure_of(target, copy_failure_message(error), error);
            }
            continue;
        }
        if (!existing) {
            destination_names.add(wanted_name);
        }
        ++copied;
    }
    console.print_line(copied_count_line(copied));
    return failure;
}

}  // namespace

Status BuiltinInterpreter::run(std::string_view line, const fs::path& working_directory) {
    const CommandLine command = parse_command_line(line);
    if (command.verb == CommandVerb::Program) {
        return start_program(command, line, working_directory);
    }
    if (const LineResult failure = run_file_line(line, working_directory)) {
        return Stop::line_failed(failed_line_report(line, failure->reason));
    }
    return {};
}

LineResult BuiltinInterpreter::run_file_line(std::string_view line,
                                             const fs::path& working_directory) {
    const CommandLine command = parse_command_line(line);
    switch (command.verb) {
        case CommandVerb::Empty:
        case CommandVerb::Program:
            return {};
        case CommandVerb::Copy:
            return copy(command, working_directory);
        case CommandVerb::Delete:
            return remove(command, working_directory);
        case CommandVerb::Rename:
            return rename(command, working_directory);
    }
    return {};
}

LineResult BuiltinInterpreter::copy(const CommandLine& command, const fs::path& working_directory) {
    const auto counted = counted_operands(m_console, command, 1, 2);
    if (!counted) {
        return {};
    }
    const std::vector<std::string_view>& names = *counted;
    const CopySources sources = find_copy_sources(working_directory, names[0]);
    if (sources.files.empty()) {
        m_console.print_line(file_not_found);
        m_console.print_line(copied_count_line(0));
        return {};
    }
    const auto destination = find_copy_destination(working_directory, names, sources.files.size());
    if (const auto* refusal = std::get_if<std::string_view>(&destination)) {
        m_console.print_line(*refusal);
        m_console.print_line(copied_count_line(0));
        return {};
    }
    return copy_files(m_console, m_copier, m_keeper, sources,
                      std::get<CopyDestination>(destination));
}

LineResult BuiltinInterpreter::remove(const CommandLine& command,
                                      const fs::path& working_directory) {
    const auto counted = counted_operands(m_console, command, 1, 1);
    if (!counted) {
        return {};
    }
    const DosPathParts target = split_dos_path(counted->front());
    const auto folder = folder_of(working_directory, target.folder);
    const std::vector<fs::path> files =
        folder ? matching_files(*folder, target.name) : std::vector<fs::path>{};
    if (files.empty()) {
        m_console.print_line(file_not_found);
        return {};
    }
    LineResult failure;
    for (const fs::path& file : files) {
        const std::error_code error = change_kept(
            m_keeper, [&](OriginalsKeeper& kept) { return kept.before_remove(file); },
            [&] {
                std::error_code removal;
                fs::remove(file, removal);
                return removal;
            });
        if (error) {
            m_console.print_line(access_denied);
            if (!failure) {
                failure = failure_of(file, access_denied, error);
            }
        }
    }
    return failure;
}

LineResult BuiltinInterpreter::rename(const CommandLine& command,
                                      const fs::path& working_directory) {
    const auto counted = counted_operands(m_console, command, 2, 2);
    if (!counted) {
        return {};
    }
    const std::vector<std::string_view>& names = *counted;
    // The new name stays in the file's folder, so it names no folder of its own.
    const std::string_view new_pattern = names[1];
    if (new_pattern.find_first_of("\\:/") != std::string_view::npos) {
        m_console.print_line(invalid_parameter);
        return {};
    }
    const DosPathParts old_names = split_dos_path(names[0]);
    const auto folder = folder_of(working_directory, old_names.folder);
    const std::vector<fs::path> files =
        folder ? matching_files(*folder, old_names.name) : std::vector<fs::path>{};
    bool all_done = !files.empty();
    LineResult failure;
    FolderIndex taken_names(folder ? *folder : working_directory);
    for (const fs::path& file : files) {
        const std::string old_name = file.filename().string();
        const std::string new_name = renamed_name(new_pattern, old_name);
        if (!usable_file_name(new_name)) {
            all_done = false;
            continue;
        }
        if (new_name == old_name) {
            continue;
        }
        // A name is taken when another entry has it, whatever its letter case; the file itself may
        // take the name in other letters.
        if (taken_names.held_by_other(new_name, old_name)) {
            all_done = false;
            continue;
        }
        const fs::path renamed = *folder / new_name;
        const std::error_code error = change_kept(
            m_keeper, [&](OriginalsKeeper& kept) { return kept.before_rename(file, renamed); },
            [&] {
                std::error_code renaming;
                fs::rename(file, renamed, renaming);
                return renaming;
            });
        if (error) {
            all_done = false;
            if (!failure) {
                failure = failure_of(file, access_denied, error);
            }
            continue;
        }
        taken_names.remove(old_name);
        taken_names.add(new_name);
    }
    if (!all_done) {
        m_console.print_line(duplicate_or_not_found);
    }
    return failure;
}

Status BuiltinInterpreter::check_startable(std::string_view path,
                                           const fs::path& working_directory) {
    const std::optional<fs::path> program = resolve_dos_path(working_directory, path);
    if (!program || is_folder(*program) ||
        classify_program(*program, m_emulators.host.native_format) == ProgramKind::Native) {
        return {};
    }
    const EmulatorChoice choice = choose_emulator(m_emulators, path);
    if (!choice.command) {
        return Stop::cannot_start(choice.problem);
    }
    return {};
}

Status BuiltinInterpreter::start_program(const CommandLine& command, std::string_view line,
                                         const fs::path& working_directory) {
    const std::optional<fs::path> program = find_program(working_directory, command.word);
    if (!program || is_folder(*program)) {
        m_console.print_line(bad_command);
        return Stop::cannot_start(std::string(command.word) +
                                  " cannot be started: there is no such program in " +
                                  working_directory.string());
    }
    if (classify_program(*program, m_emulators.host.native_format) == ProgramKind::Dos) {
        return start_in_emulator(*program, line, working_directory);
    }
    ProcessRequest request;
    request.program = *program;
    request.arguments.assign(command.arguments.begin(), command.arguments.end());
    request.working_directory = working_directory;
    request.capture_output = false;
    m_console.suspend_display();
    const ProcessOutcome outcome = m_runner.run(request);
    m_console.resume_display();
    if (outcome.start_error == StartError::None) {
        return {};  // the program ran; what it did and how it ended is its own business
    }
    m_console.print_line(outcome.start_error == StartError::OutOfMemory ? insufficient_memory
                                                                        : bad_command);
    return Stop::cannot_start(std::string(command.word) + " cannot be started: " +
                              std::string(start_failure_reason(outcome.start_error)));
}

Status BuiltinInterpreter::start_in_emulator(const fs::path& program, std::string_view line,
                                             const fs::path& working_directory) {
    const std::string program_name = program.filename().string();
    const EmulatorChoice choice = choose_emulator(m_emulators, program_name);
    if (!choice.command) {
        return Stop::cannot_start(choice.problem);
    }
    const EmulatorCommand& emulator = *choice.command;
    ProcessRequest request;
    request.program = emulator.program;
    request.arguments = fill_placeholders(emulator.arguments, working_directory, line, program);
    request.working_directory = working_directory;
    request.capture_output = false;
    request.output_file = m_emulators.log_file;
    if (!request.output_file.empty()) {
        std::error_code ignored;  // without its folder the log cannot be written, and is dropped
        fs::create_directories(request.output_file.parent_path(), ignored);
    }
    m_console.suspend_display();
    const ProcessOutcome outcome = m_runner.run(request);
    m_console.resume_display();
    const std::string intro = program_name + " is a DOS program, and the emulator " + emulator.name;
    if (outcome.start_error != StartError::None) {
        return Stop::cannot_start(intro + " cannot be started: " +
                                  std::string(start_failure_reason(outcome.start_error)));
    }
    const std::string log_note = m_emulators.log_file.empty()
                                     ? std::string()
                                     : "; its messages are in " + m_emulators.log_file.string();
    if (const auto failure = reported_failure(emulator, m_emulators.log_file)) {
        return Stop::cannot_start(intro + " gave up" + (failure->empty() ? "" : ": " + *failure) +
                                  log_note);
    }
    if (outcome.exit_status != 0) {
        // A DOS program's own exit code never reaches the emulator's: this is the emulator failing.
        return Stop::cannot_start(intro + " ended with status " +
                                  std::to_string(outcome.exit_status) + log_note);
    }
    return {};
}

}  // namespace trevalo
