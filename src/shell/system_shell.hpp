// The shell services on this machine: command lines, the working directory and the file probe.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "launch/dos_emulator.hpp"
#include "originals/file_copier.hpp"
#include "originals/originals_keeper.hpp"
#include "shell/builtin_interpreter.hpp"
#include "shell/process_runner.hpp"
#include "shell/shell.hpp"

namespace trevalo {

inline constexpr std::size_t longest_command_line = 124;

// What a shell is made of: the system's ways to start programs and to copy files, and where
// command lines go.
struct ShellSetup {
    std::unique_ptr<ProcessRunner> processes;
    std::unique_ptr<FileCopier> copier;  // the portable copier when none is given
    std::optional<std::string>
        comspec;  // the interpreter to run lines with; none: the built-in one
    // Where relative names start; change_directory moves it, and the process's own with it.
    std::filesystem::path working_directory;
    // Whether the built-in interpreter keeps the originals of the data directory (the working
    // directory at start) and its parent before it changes them.
    bool keep_originals = false;
    // How the built-in interpreter finds an emulator for DOS programs.
    EmulatorSettings emulators = {};
};

class SystemShell final : public Shell {
public:
    SystemShell(Console& console, ShellSetup setup);

    Status run(std::string_view command_line) override;
    Status replace_file(const FileReplacement& replacement) override;
    Status change_directory(std::string_view path) override;
    Result<bool> probe(std::string_view file_name) override;
    bool file_exists(std::string_view path) override;
    bool remove_file(std::string_view file_name) override;
    Status check_startable(std::string_view path) override;

    const std::filesystem::path& working_directory() const { return m_working_directory; }

private:
    Status replace_with_comspec(const FileReplacement& replacement);

    Console& m_console;
    std::unique_ptr<ProcessRunner> m_runner;
    std::unique_ptr<FileCopier> m_copier;
    std::optional<std::string> m_comspec;
    std::filesystem::path m_working_directory;
    std::unique_ptr<OriginalsKeeper> m_keeper;
    BuiltinInterpreter m_interpreter;
};

}  // namespace trevalo
