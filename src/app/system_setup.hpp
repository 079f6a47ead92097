// Builds the real shell services the program runs with, from the platform's pieces.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "launch/dos_emulator.hpp"
#include "shell/shell.hpp"
#include "shell/system_shell.hpp"

namespace trevalo {

// The shell of this machine in the working directory: COMSPEC's interpreter when it is set,
// otherwise the built-in one. A relative COMSPEC, TREVALO_EMULATOR or PATH entry is taken from
// `start_folder`, the folder trevalo was started in (empty: the working directory).
std::unique_ptr<Shell> make_system_shell(Console& console,
                                         const std::filesystem::path& start_folder = {});

// The parts of that shell, for a shell built differently (a dry run's).
ShellSetup system_shell_setup(const std::filesystem::path& start_folder);

// COMSPEC found as an absolute path, as the shell finds it: along PATH, else from `start_folder`
// (empty: the working directory); nothing when it is unset or empty.
std::optional<std::string> resolved_comspec(const std::filesystem::path& start_folder);

// The DOS emulator settings from the environment, relative paths taken from `start_folder`.
EmulatorSettings emulator_settings(const std::filesystem::path& start_folder);

}  // namespace trevalo
