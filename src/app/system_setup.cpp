// Wires the shell services to this machine: COMSPEC's interpreter or the built-in one, the DOS
// emulator settings, and the platform's ways of starting programs and copying files.
#include "app/system_setup.hpp"

#include <filesystem>
#include <optional>
#include <string>

#include "dosname/path_text.hpp"
#include "launch/dos_emulator.hpp"
#include "platform/command_interpreter.hpp"
#include "platform/file_copy.hpp"
#include "platform/host.hpp"
#include "platform/process.hpp"
#include "shell/comspec_runner.hpp"
#include "shell/system_shell.hpp"

namespace trevalo {

std::unique_ptr<Shell> make_system_shell(Console& console) {
    std::error_code error;
    std::filesystem::path working_directory = std::filesystem::current_path(error);
    // Found once, as an absolute path: the launch's change of directory cannot lose it.
    std::optional<std::string> comspec = comspec_interpreter();
    HostConventions host = this_host_conventions();
    if (comspec) {
        const char* search_path = std::getenv("PATH");
        comspec = utf8_of_path(
            find_comspec(*comspec, working_directory, search_path ? search_path : "", host));
    }
    return std::make_unique<SystemShell>(
        console,
        ShellSetup{.processes = std::make_unique<SystemProcessRunner>(),
                   .copier = std::make_unique<SystemFileCopier>(),
                   .comspec = std::move(comspec),
                   .working_directory = std::move(working_directory),
                   .keep_originals = true,
                   .emulators = read_emulator_settings(
                       [](const char* name) { return std::getenv(name); }, std::move(host))});
}

}  // namespace trevalo
