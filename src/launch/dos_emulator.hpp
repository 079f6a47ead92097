// Finding a DOS emulator for a DOS program and building its command line: TREVALO_EMULATOR's
// template, or the first known emulator on PATH; and whether there is a display to show it on.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launch/host_conventions.hpp"

namespace trevalo {

// The words of an emulator's command line after its name. Whole words "{dir}", "{line}" and
// "{program}" stand for the folder the line runs in (mounted as C:), the command line, and the DOS
// program's full path; the emulator is started in that folder.
struct KnownEmulator {
    std::string_view name;                       // the program looked for on PATH
    std::array<std::string_view, 10> arguments;  // unused places are empty
    // How the emulator's log begins a line when it gave up, for one that exits with status 0 all
    // the same (DOSBox does when it cannot open its window).
    std::string_view failure_line;
};

// Tried in this order; the manual page trevalo(6) lists the same rows, with {line} as KOV.EXE, and
// a test holds the two together. Each mounts its working folder as C:, runs the line there and
// exits when the program ends. Add an emulator with a row here and one in the manual page.
// clang-format off
inline constexpr std::array known_emulators = {
    KnownEmulator{.name = "dosbox-staging",
                  .arguments = {"-c", "mount c .", "-c", "c:", "-c", "{line}", "-c", "exit"},
                  .failure_line = "Exit to error:"},
    KnownEmulator{.name = "dosbox-x",
                  .arguments = {"-fastlaunch", "-nopromptfolder", "-c", "mount c .", "-c", "c:", "-c", "{line}", "-c", "exit"},
                  .failure_line = "Exit to error:"},
    KnownEmulator{.name = "dosbox",
                  .arguments = {"-c", "mount c .", "-c", "c:", "-c", "{line}", "-c", "exit"},
                  .failure_line = "Exit to error:"},
};
// clang-format on

// What the emulator look-up reads from the environment.
struct EmulatorSettings {
    std::optional<std::string> command_template;  // TREVALO_EMULATOR, when set and not empty
    std::string search_path;                      // PATH
    bool has_display = false;        // DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER is set
    std::filesystem::path log_file;  // where the emulator's console output goes
    HostConventions host;            // how this system finds programs, and where DOSBox installs
};

// Reads the settings through a look-up of environment variables (std::getenv in the program):
// the log is $XDG_STATE_HOME/trevalo/emulator.log, by default under ~/.local/state (on Windows
// under LOCALAPPDATA); with none of these usable it is empty and the output is dropped.
EmulatorSettings read_emulator_settings(
    const std::function<const char*(const char*)>& environment_variable, HostConventions host);

// An emulator ready to start: its program file and the words after it, placeholders not yet
// filled in.
struct EmulatorCommand {
    std::string name;  // as the user knows it: the table's name or TREVALO_EMULATOR's first word
    std::filesystem::path program;
    std::vector<std::string> arguments;
    std::string failure_line;  // the table's, for a known emulator
};

// The emulator for a DOS program, or the one-line reason there is none, which names the program.
struct EmulatorChoice {
    std::optional<EmulatorCommand> command;
    std::string problem;
};

// What the emulator's log says when the emulator gave up although it ended with status 0: the
// rest of its failure line (trimmed), or nullopt.
std::optional<std::string> reported_failure(const EmulatorCommand& emulator,
                                            const std::filesystem::path& log_file);

// TREVALO_EMULATOR when set (its first word a path, or a name looked up on PATH), otherwise the
// first known emulator on PATH or in the "DOSBox..." folders of the host's install roots, which
// needs a display (Windows always has one). `program_name` is the DOS program's name for the
// messages; `is_program` decides what may be started (by default `is_program_file`).
EmulatorChoice choose_emulator(
    const EmulatorSettings& settings, std::string_view program_name,
    const std::function<bool(const std::filesystem::path&)>& is_program = {});

// The words of a template, split at blanks; single or double quotes keep blanks in a word, and
// where backslashes escape (POSIX) one outside single quotes keeps the next character as it is;
// on Windows a backslash separates folders and is kept. Nullopt with the reason in `error` for an
// unclosed quote, no words at all, or a placeholder inside a longer word.
std::optional<std::vector<std::string>> split_command_template(std::string_view text,
                                                               std::string& error,
                                                               bool backslash_escapes = true);

// The arguments with each placeholder word replaced.
std::vector<std::string> fill_placeholders(const std::vector<std::string>& arguments,
                                           const std::filesystem::path& folder,
                                           std::string_view line,
                                           const std::filesystem::path& program);

}  // namespace trevalo
