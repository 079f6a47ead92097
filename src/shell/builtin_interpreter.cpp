// The built-in command interpreter: copy, del and ren on the file system, and program start.
#include "shell/builtin_interpreter.hpp"

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "shell/dos_path.hpp"
#include "shell/dos_pattern.hpp"
#include "shell/program_kind.hpp"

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

bool is_folder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// The folder named by the part of a path before its last name ("" is the working directory).
std::optional<fs::path> folder_of(const fs::path& working_directory, std::string_view folder_text) {
    auto folder = resolve_dos_path(working_directory, folder_text);
    if (folder && is_folder(*folder)) {
        return folder;
    }
    return std::nullopt;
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

}  // namespace

Status BuiltinInterpreter::run(std::string_view line, const fs::path& working_directory) {
    const CommandLine command = parse_command_line(line);
    switch (command.verb) {
        case CommandVerb::Empty:
            break;
        case CommandVerb::Copy:
            copy(command, working_directory);
            break;
        case CommandVerb::Delete:
            remove(command, working_directory);
            break;
        case CommandVerb::Rename:
            rename(command, working_directory);
            break;
        case CommandVerb::Program:
            return start_program(command, line, working_directory);
    }
    return {};
}

void BuiltinInterpreter::copy(const CommandLine& command, const fs::path& working_directory) {
    const std::vector<std::string_view> names = operands(command);
    if (names.empty()) {
        m_console.print_line(required_parameter_missing);
        return;
    }
    if (names.size() > 2) {
        m_console.print_line(too_many_parameters);
        return;
    }

    // The source: a folder copies all its files; otherwise a pattern in a folder.
    const std::string_view source_text = names[0];
    std::string_view source_folder_text = split_dos_path(source_text).folder;
    std::string_view pattern = split_dos_path(source_text).name;
    std::optional<fs::path> source_folder;
    if (auto whole = resolve_dos_path(working_directory, source_text); whole && is_folder(*whole)) {
        source_folder = std::move(whole);
        source_folder_text = source_text;
        pattern = "*.*";
    } else {
        source_folder = folder_of(working_directory, source_folder_text);
    }
    const std::vector<fs::path> sources =
        source_folder ? matching_files(*source_folder, pattern) : std::vector<fs::path>{};
    if (sources.empty()) {
        m_console.print_line(file_not_found);
        m_console.print_line(copied_count_line(0));
        return;
    }

    // The destination: a folder (the working directory when none is named) keeps every file's
    // name; a name that is not a folder receives the one source file under that name.
    fs::path destination_folder = working_directory;
    std::string new_name;
    if (names.size() == 2) {
        if (auto folder = folder_of(working_directory, names[1])) {
            destination_folder = std::move(*folder);
        } else {
            const DosPathParts destination = split_dos_path(names[1]);
            auto parent = folder_of(working_directory, destination.folder);
            if (!parent) {
                m_console.print_line(path_not_found);
                m_console.print_line(copied_count_line(0));
                return;
            }
            if (sources.size() != 1 || !usable_file_name(destination.name) ||
                has_wildcards(destination.name)) {
                m_console.print_line(invalid_destination);
                m_console.print_line(copied_count_line(0));
                return;
            }
            destination_folder = std::move(*parent);
            new_name = std::string(destination.name);
        }
    }

    const bool list_names = has_wildcards(pattern) || sources.size() > 1;
    FolderIndex destination_names(destination_folder);
    // A file can only meet itself when both folders are one. (A copy never writes into the
    // target's own file but replaces it, so even a file reached another way would survive.)
    std::error_code same_folder_error;
    const bool same_folder = fs::equivalent(*source_folder, destination_folder, same_folder_error);
    int copied = 0;
    for (const fs::path& source : sources) {
        const std::string source_name = source.filename().string();
        if (list_names) {
            std::string shown(source_folder_text);
            if (!shown.empty()) {
                shown += '\\';
            }
            shown += source_name;
            m_console.print_line(shown);
        }
        const std::string wanted_name = new_name.empty() ? source_name : new_name;
        const std::optional<std::string> existing = destination_names.find(wanted_name);
        const fs::path target = destination_folder / (existing ? *existing : wanted_name);
        if (existing && same_folder && *existing == source_name) {
            m_console.print_line(copied_onto_itself);
            continue;
        }
        if (const std::error_code error = m_copier.copy(source, target)) {
            m_console.print_line(copy_failure_message(error));
            continue;
        }
        if (!existing) {
            destination_names.add(wanted_name);
        }
        ++copied;
    }
    m_console.print_line(copied_count_line(copied));
}

void BuiltinInterpreter::remove(const CommandLine& command, const fs::path& working_directory) {
    const std::vector<std::string_view> names = operands(command);
    if (names.empty()) {
        m_console.print_line(required_parameter_missing);
        return;
    }
    if (names.size() > 1) {
        m_console.print_line(too_many_parameters);
        return;
    }
    const DosPathParts target = split_dos_path(names[0]);
    const auto folder = folder_of(working_directory, target.folder);
    const std::vector<fs::path> files =
        folder ? matching_files(*folder, target.name) : std::vector<fs::path>{};
    if (files.empty()) {
        m_console.print_line(file_not_found);
        return;
    }
    for (const fs::path& file : files) {
        std::error_code error;
        fs::remove(file, error);
        if (error) {
            m_console.print_line(access_denied);
        }
    }
}

void BuiltinInterpreter::rename(const CommandLine& command, const fs::path& working_directory) {
    const std::vector<std::string_view> names = operands(command);
    if (names.size() < 2) {
        m_console.print_line(required_parameter_missing);
        return;
    }
    if (names.size() > 2) {
        m_console.print_line(too_many_parameters);
        return;
    }
    // The new name stays in the file's folder, so it names no folder of its own.
    const std::string_view new_pattern = names[1];
    if (new_pattern.find_first_of("\\:/") != std::string_view::npos) {
        m_console.print_line(invalid_parameter);
        return;
    }
    const DosPathParts old_names = split_dos_path(names[0]);
    const auto folder = folder_of(working_directory, old_names.folder);
    const std::vector<fs::path> files =
        folder ? matching_files(*folder, old_names.name) : std::vector<fs::path>{};
    bool all_done = !files.empty();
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
        std::error_code error;
        fs::rename(file, *folder / new_name, error);
        if (error) {
            all_done = false;
            continue;
        }
        taken_names.remove(old_name);
        taken_names.add(new_name);
    }
    if (!all_done) {
        m_console.print_line(duplicate_or_not_found);
    }
}

Status BuiltinInterpreter::check_startable(std::string_view path,
                                           const fs::path& working_directory) {
    const std::optional<fs::path> program = resolve_dos_path(working_directory, path);
    if (!program || is_folder(*program) || classify_program(*program) == ProgramKind::Native) {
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
    if (classify_program(*program) == ProgramKind::Dos) {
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
