// Wires the shell services to this machine: COMSPEC's interpreter or the built-in one, the DOS
// emulator settings, and the platform's ways of starting programs and copying files.
#include "app/system_setup.hpp"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "dosname/path_text.hpp"
#include "platform/command_interpreter.hpp"
#include "platform/file_copy.hpp"
#include "platform/host.hpp"
#include "platform/process.hpp"
#include "shell/comspec_runner.hpp"

namespace trevalo {
namespace {

std::filesystem::path folder_or_working(const std::filesystem::path& folder) {
    std::error_code error;
    return folder.empty() ? std::filesystem::current_path(error) : folder;
}

}  // namespace

std::optional<std::string> resolved_comspec(const std::filesystem::path& start_folder) {
    std::optional<std::string> comspec = comspec_interpreter();
    if (comspec) {
        // Found once, as an absolute path: neither -C nor the launch's change of directory can
        // lose it.
        const char* search_path = std::getenv("PATH");
        comspec =
            utf8_of_path(find_comspec(*comspec, folder_or_working(start_folder),
                                      search_path ? search_path : "", this_host_conventions()));
    }
    return comspec;
}

EmulatorSettings emulator_settings(const std::filesystem::path& start_folder) {
    return read_emulator_settings([](const char* name) { return std::getenv(name); },
                                  this_host_conventions(), folder_or_working(start_folder));
}

ShellSetup system_shell_setup(const std::filesystem::path& start_folder) {
    std::error_code error;
    return ShellSetup{.processes = std::make_unique<SystemProcessRunner>(),
                      .copier = std::make_unique<SystemFileCopier>(),
                      .comspec = resolved_comspec(start_folder),
                      .working_directory = std::filesystem::current_path(error),
                      .keep_originals = true,
                      .emulators = emulator_settings(start_folder)};
}

std::unique_ptr<Shell> make_system_shell(Console& console,
                                         const std::filesystem::path& start_folder) {
    return std::make_unique<SystemShell>(console, system_shell_setup(start_folder));
}

}  // namespace trevalo
