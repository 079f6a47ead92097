// The shell services on this machine: command lines, the working directory and the file probe.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "shell/builtin_interpreter.hpp"
#include "shell/process_runner.hpp"
#include "shell/shell.hpp"

namespace trevalo {

inline constexpr std::size_t longest_command_line = 124;

class SystemShell final : public Shell {
public:
    // Runs lines through `comspec` when it is given, otherwise through the built-in interpreter.
    // The working directory is where relative names start; change_directory moves it, and the
    // process's own working directory with it.
    SystemShell(Console& console, std::unique_ptr<ProcessRunner> runner,
                std::optional<std::string> comspec, std::filesystem::path working_directory);

    Status run(std::string_view command_line) override;
    Status change_directory(std::string_view path) override;
    Result<bool> probe(std::string_view file_name) override;
    bool file_exists(std::string_view path) override;

    const std::filesystem::path& working_directory() const { return m_working_directory; }

private:
    Console& m_console;
    std::unique_ptr<ProcessRunner> m_runner;
    std::optional<std::string> m_comspec;
    std::filesystem::path m_working_directory;
    BuiltinInterpreter m_interpreter;
};

}  // namespace trevalo
