// The command interpreter built into the program, for systems that have no DOS one: it carries
// out copy, del and ren lines itself and starts programs from the working directory, DOS programs
// in a DOS emulator.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "launch/dos_emulator.hpp"
#include "originals/file_copier.hpp"
#include "originals/originals_keeper.hpp"
#include "shell/command_line.hpp"
#include "shell/process_runner.hpp"

namespace trevalo {

// Why a line did not do all it was meant to: the first file it could not create, replace, delete
// or rename, and the reason, e.g. "19.PIC: Insufficient disk space (No space left on device)".
struct LineFailure {
    std::string reason;
};
using LineResult = std::optional<LineFailure>;

class BuiltinInterpreter {
public:
    // DOS programs are started as the emulator settings say. With a keeper, every file of the game
    // and data directories is kept before its first change.
    BuiltinInterpreter(Console& console, ProcessRunner& runner, FileCopier& copier,
                       EmulatorSettings emulators = {}, OriginalsKeeper* keeper = nullptr)
        : m_console(console),
          m_runner(runner),
          m_copier(copier),
          m_keeper(keeper),
          m_emulators(std::move(emulators)) {}

    // Carries out one line in the folder. Like any command interpreter it reports problems with a
    // file command (nothing matched, a file that cannot be written) as a message on the console, at
    // its cursor and in its current colours, and goes on. A file command failed (LineFailed) only
    // when a file it should have created, replaced, deleted or renamed could not be: no match, a
    // missing folder and a taken new name are no failures. A program that cannot be started at all
    // (not there, not runnable, a DOS program without an emulator) ends the run with CannotStart;
    // whatever a program that did start did, the line is done.
    Status run(std::string_view line, const std::filesystem::path& working_directory);

    // A copy, del or ren line carried out as run() does, with the first file it could not write and
    // why; any other line does nothing here.
    LineResult run_file_line(std::string_view line, const std::filesystem::path& working_directory);

    // Whether the program a path names could be started: Stops with CannotStart for a DOS program
    // without an emulator or a display. A file that is not there is not this check's business.
    Status check_startable(std::string_view path, const std::filesystem::path& working_directory);

private:
    LineResult copy(const CommandLine& command, const std::filesystem::path& working_directory);
    LineResult remove(const CommandLine& command, const std::filesystem::path& working_directory);
    LineResult rename(const CommandLine& command, const std::filesystem::path& working_directory);
    Status start_program(const CommandLine& command, std::string_view line,
                         const std::filesystem::path& working_directory);
    Status start_in_emulator(const std::filesystem::path& program, std::string_view line,
                             const std::filesystem::path& working_directory);

    Console& m_console;
    ProcessRunner& m_runner;
    FileCopier& m_copier;
    OriginalsKeeper* m_keeper = nullptr;
    EmulatorSettings m_emulators;
};

}  // namespace trevalo
