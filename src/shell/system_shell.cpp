// The shell services on the file system, with a COMSPEC interpreter or the built-in one.
#include "shell/system_shell.hpp"

#include <fstream>

#include "console/fatal_location.hpp"
#include "console/result.hpp"
#include "dosname/dos_path.hpp"
#include "shell/comspec_runner.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

// Whether the file can be opened at all, for reading and writing, writing or reading, without
// creating it or changing a byte; the probe's report depends on it, as an open would.
// The streams take the path itself, so a name is never narrowed to a code page on the way.
bool can_open(const fs::path& file) {
    using std::ios;
    for (const ios::openmode mode :
         {ios::in | ios::out | ios::binary, ios::app | ios::binary, ios::in | ios::binary}) {
        if (std::fstream(file, mode).is_open()) {
            return true;
        }
    }
    return false;
}

}  // namespace

SystemShell::SystemShell(Console& console, ShellSetup setup)
    : m_console(console),
      m_runner(std::move(setup.processes)),
      m_copier(setup.copier ? std::move(setup.copier) : std::make_unique<PortableFileCopier>()),
      m_comspec(std::move(setup.comspec)),
      m_working_directory(std::move(setup.working_directory)),
      m_keeper(setup.keep_originals && !m_comspec
                   ? std::make_unique<OriginalsKeeper>(m_working_directory, *m_copier)
                   : nullptr),
      m_interpreter(console, *m_runner, *m_copier, std::move(setup.emulators), m_keeper.get()) {}

Status SystemShell::run(std::string_view command_line) {
    if (command_line.size() > longest_command_line) {
        return Stop::fatal(FatalError::IllegalFunctionCall,
                           locate(FatalSegment::RunCommandLine, command_line));
    }
    if (m_comspec) {
        return run_with_comspec(m_console, *m_runner, *m_comspec, command_line,
                                m_working_directory);
    }
    return m_interpreter.run(command_line, m_working_directory);
}

Status SystemShell::replace_file(const FileReplacement& replacement) {
    if (m_comspec) {
        return replace_with_comspec(replacement);
    }
    // The built-in copy replaces the target in one rename once the new file is complete, so the
    // delete line is folded into it: the old file stays until the new one takes its place.
    if (auto failure = m_interpreter.run_file_line(replacement.copy_line, m_working_directory)) {
        return Stop::refused(replacement_refusal(replacement, failure->reason));
    }
    if (!holds_copy(m_working_directory, replacement)) {
        return Stop::refused(replacement_refusal(replacement, "the copy did not arrive whole"));
    }
    return {};
}

Status SystemShell::replace_with_comspec(const FileReplacement& replacement) {
    return replace_keeping_old_aside(m_working_directory, replacement,
                                     [this](std::string_view line) { return run(line); });
}

Status SystemShell::change_directory(std::string_view path) {
    const FatalLocation location = locate(FatalSegment::ChangeDirectory, path);
    // resolve_dos_path never goes above the root: ".." there has no folder to name.
    const auto target = resolve_dos_path(m_working_directory, path);
    if (!target || !is_folder(*target)) {
        return Stop::fatal(
            FatalError::PathNotFound, location,
            "no folder " + std::string(path) + " from " + m_working_directory.string());
    }
    std::error_code error;
    fs::current_path(*target, error);
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) {
        return Stop::fatal(FatalError::PathNotFound, location,
                           target->string() + ": " + error.message());
    }
    if (error) {
        return Stop::fatal(FatalError::PathFileAccessError, location,
                           target->string() + " may not be entered: " + error.message());
    }
    fs::path physical = fs::current_path(error);
    if (error) {
        physical = *target;
    }
    m_working_directory = std::move(physical);
    return {};
}

Result<bool> SystemShell::probe(std::string_view file_name) {
    const FatalLocation location = locate(FatalSegment::ProbeFile, file_name);
    const DosPathParts parts = split_dos_path(file_name);
    const auto folder = resolve_dos_path(m_working_directory, parts.folder);
    if (!folder || !is_folder(*folder)) {
        return Stop::fatal(FatalError::PathNotFound, location,
                           "no folder for " + std::string(file_name));
    }
    // A missing file is not created just to be deleted again: the probe's net effect is all that
    // counts, and a missing file stays missing either way.
    const auto file = find_in_folder(*folder, parts.name);
    std::error_code error;
    if (!file || !fs::exists(*file, error)) {
        return false;
    }
    if (fs::is_directory(*file, error)) {
        return Stop::fatal(FatalError::PathFileAccessError, location,
                           file->string() + " is a folder, where a marker file is looked for");
    }
    if (!can_open(*file)) {
        return Stop::fatal(FatalError::PathFileAccessError, location,
                           file->string() + " may not be opened");
    }
    const std::uintmax_t size_bytes = fs::file_size(*file, error);
    if (error) {
        return Stop::fatal(FatalError::PathFileAccessError, location,
                           file->string() + ": " + error.message());
    }
    if (size_bytes > 0) {
        return true;
    }
    fs::remove(*file, error);
    if (error) {
        return Stop::fatal(
            FatalError::PathFileAccessError, location,
            "the empty " + file->string() + " may not be deleted: " + error.message());
    }
    return false;
}

bool SystemShell::remove_file(std::string_view file_name) {
    const auto file = find_in_folder(m_working_directory, file_name);
    std::error_code error;
    return !file || fs::remove(*file, error) || !error;
}

bool SystemShell::file_exists(std::string_view path) {
    const auto file = resolve_dos_path(m_working_directory, path);
    std::error_code error;
    return file && fs::exists(*file, error) && !fs::is_directory(*file, error);
}

Status SystemShell::check_startable(std::string_view path) {
    // COMSPEC's interpreter decides for itself how it starts a program.
    if (m_comspec) {
        return {};
    }
    return m_interpreter.check_startable(path, m_working_directory);
}

}  // namespace trevalo
