// The emulator look-up of the installation check, through the environment.
#include "app/program_check.hpp"

#include <cstdlib>

#include "launch/dos_emulator.hpp"

namespace trevalo {

// Reads the emulator settings from this process's environment through getenv, relative to
// start_folder, and keeps only the program path of the chosen command. problem is overwritten on
// every call, so an earlier reason never survives.
std::optional<std::filesystem::path> find_dos_emulator(const HostConventions& host,
                                                       std::string& problem,
                                                       const std::filesystem::path& start_folder) {
    const EmulatorChoice choice =
        choose_emulator(read_emulator_settings([](const char* name) { return std::getenv(name); },
                                               host, start_folder),
                        "it");
    problem = choice.problem;
    if (!choice.command) {
        return std::nullopt;
    }
    return choice.command->program;
}

}  // namespace trevalo
