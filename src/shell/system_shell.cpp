// The shell services on the file system, with a COMSPEC interpreter or the built-in one.
#include "shell/system_shell.hpp"

#include <fstream>

#include "console/fatal_location.hpp"
#include "shell/comspec_runner.hpp"
#include "shell/dos_path.hpp"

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
      m_interpreter(console, *m_runner, *m_copier) {}

Status SystemShell::run(std::string_view command_line) {
    if (command_line.size() > longest_command_line) {
        return Stop::fatal(FatalError::IllegalFunctionCall,
                           locate(FatalSegment::RunCommandLine, command_line));
    }
    if (m_comspec) {
        return run_with_comspec(m_console, *m_runner, *m_comspec, command_line, m_working_directory);
    }
    m_interpreter.run(command_line, m_working_directory);
    return {};
}

Status SystemShell::change_directory(std::string_view path) {
    const FatalLocation location = locate(FatalSegment::ChangeDirectory, path);
    // resolve_dos_path never goes above the root: ".." there has no folder to name.
    const auto target = resolve_dos_path(m_working_directory, path);
    std::error_code error;
    if (!target || !fs::is_directory(*target, error)) {
        return Stop::fatal(FatalError::PathNotFound, location);
    }
    fs::current_path(*target, error);
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) {
        return Stop::fatal(FatalError::PathNotFound, location);
    }
    if (error) {
        return Stop::fatal(FatalError::PathFileAccessError, location);
    }
    fs::path physical = fs::current_path(error);
    m_working_directory = error ? *target : std::move(physical);
    return {};
}

Result<bool> SystemShell::probe(std::string_view file_name) {
    const FatalLocation location = locate(FatalSegment::ProbeFile, file_name);
    const DosPathParts parts = split_dos_path(file_name);
    const auto folder = resolve_dos_path(m_working_directory, parts.folder);
    std::error_code error;
    if (!folder || !fs::is_directory(*folder, error)) {
        return Stop::fatal(FatalError::PathNotFound, location);
    }
    // A missing file is not created just to be deleted again: the probe's net effect is all that
    // counts, and a missing file stays missing either way.
    const auto file = find_in_folder(*folder, parts.name);
    if (!file || !fs::exists(*file, error)) {
        return false;
    }
    if (fs::is_directory(*file, error) || !can_open(*file)) {
        return Stop::fatal(FatalError::PathFileAccessError, location);
    }
    const std::uintmax_t size_bytes = fs::file_size(*file, error);
    if (error) {
        return Stop::fatal(FatalError::PathFileAccessError, location);
    }
    if (size_bytes > 0) {
        return true;
    }
    fs::remove(*file, error);
    if (error) {
        return Stop::fatal(FatalError::PathFileAccessError, location);
    }
    return false;
}

bool SystemShell::file_exists(std::string_view path) {
    const auto file = resolve_dos_path(m_working_directory, path);
    std::error_code error;
    return file && fs::exists(*file, error) && !fs::is_directory(*file, error);
}

}  // namespace trevalo
