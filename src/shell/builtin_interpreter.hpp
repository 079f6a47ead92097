// The command interpreter built into the program, for systems that have no DOS one: it carries
// out copy, del and ren lines itself and starts programs from the working directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "shell/command_line.hpp"
#include "shell/file_copier.hpp"
#include "shell/originals_keeper.hpp"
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
    // With a keeper, every file of the game and data directories is kept before its first change.
    BuiltinInterpreter(Console& console, ProcessRunner& runner, FileCopier& copier,
                       OriginalsKeeper* keeper = nullptr)
        : m_console(console), m_runner(runner), m_copier(copier), m_keeper(keeper) {}

    // Carries out one line in the folder. Like any command interpreter it reports problems with the
    // command (nothing matched, a program that is not there) as a message on the console, at its
    // cursor and in its current colours, and goes on; nothing here ends the program. The line
    // failed only when a file it should have created, replaced, deleted or renamed could not be:
    // no match, a missing folder and a taken new name are no failures.
    LineResult run(std::string_view line, const std::filesystem::path& working_directory);

private:
    LineResult copy(const CommandLine& command, const std::filesystem::path& working_directory);
    LineResult remove(const CommandLine& command, const std::filesystem::path& working_directory);
    LineResult rename(const CommandLine& command, const std::filesystem::path& working_directory);
    void start_program(const CommandLine& command, const std::filesystem::path& working_directory);

    Console& m_console;
    ProcessRunner& m_runner;
    FileCopier& m_copier;
    OriginalsKeeper* m_keeper;
};

}  // namespace trevalo
