// The COMSPEC interpreter: argument list, captured or terminal output, start failures.
#include "shell/comspec_runner.hpp"

#include <string>

#include "console/fatal_location.hpp"
#include "dosname/dos_path.hpp"
#include "dosname/path_text.hpp"
#include "launch/search_path.hpp"
#include "shell/command_line.hpp"
#include "shell/program_output.hpp"
#include "shell/shell.hpp"

namespace trevalo {
namespace {

// This maps each start error to the clause that follows "cannot be started: ". None breaks out of
// the switch and gets "unknown", as does any value outside the enum.
std::string_view start_error_text(StartError error) {
    switch (error) {
        case StartError::None:
            break;
        case StartError::NotFound:
            return "there is no such file";
        case StartError::NotRunnable:
            return "it is not a program this system can run, or may not be run";
        case StartError::OutOfMemory:
            return "the system has too little memory";
        case StartError::Other:
            return "the system refused to start it";
    }
    return "unknown";
}

// The cause of a fatal start failure, in words a user can act on.
std::string start_failure_cause(std::string_view comspec, StartError error) {
    // For example: "COMSPEC names /opt/dos/command.com, which cannot be started: there is no such
    // file".
    std::string cause = "COMSPEC names ";
    cause += comspec;
    cause += ", which cannot be started: ";
    cause += start_error_text(error);
    return cause;
}

}  // namespace

std::filesystem::path find_comspec(std::string_view comspec,
                                   const std::filesystem::path& working_directory,
                                   std::string_view search_path, const HostConventions& host) {
    namespace fs = std::filesystem;
    // An empty entry on the search path stands for the working folder, and only existing files
    // count as found.
    if (auto found = find_on_search_path(comspec, search_path, host, EmptyEntry::WorkingFolder,
                                         is_file, working_directory)) {
        return *found;
    }
    // This is the fallback when the search finds nothing. An absolute path is kept as it is, and a
    // relative one is joined and normalised: "../comspec.sh" from tree/data gives tree/comspec.sh.
    // On Windows a path from the root with no drive is not absolute, and joining it keeps only the
    // working directory's drive.
    const fs::path named{std::string(comspec)};
    return named.is_absolute() ? named : (working_directory / named).lexically_normal();
}

Status run_with_comspec(Console& console, ProcessRunner& runner, std::string_view comspec,
                        std::string_view line, const std::filesystem::path& working_directory) {
    ProcessRequest request;
    request.program = path_of_utf8(comspec);  // COMSPEC was found once, and kept as UTF-8
    request.arguments = {"/C", std::string(line)};
    request.working_directory = working_directory;
    // Capture is decided by the verb alone, so every program line gets the terminal.
    request.capture_output = is_file_command(line);

    ProcessOutcome outcome;
    if (request.capture_output) {
        outcome = runner.run(request);
    } else {
        // The display is suspended before the run and resumed after it returns, so the program
        // owns the terminal for exactly as long as it runs.
        console.suspend_display();
        outcome = runner.run(request);
        console.resume_display();
    }
    switch (outcome.start_error) {
        case StartError::None:
            print_program_output(console, outcome.output);
            // A file command's interpreter says by its status whether every file it should have
            // written, deleted or renamed was; the game's status is the game's business.
            if (request.capture_output && outcome.exit_status != 0) {
                // The report quotes the line, and the reason reads, for example, "the interpreter
                // ended with status 7".
                return Stop::line_failed(failed_line_report(
                    line,
                    "the interpreter ended with status " + std::to_string(outcome.exit_status)));
            }
            return {};
        // Only OutOfMemory has its own fatal error. The other three start errors break out of the
        // switch to "Illegal function call" below.
        case StartError::OutOfMemory:
            return Stop::fatal(FatalError::OutOfMemory, locate(FatalSegment::RunCommandLine, line),
                               start_failure_cause(comspec, outcome.start_error));
        case StartError::NotFound:
        case StartError::NotRunnable:
        case StartError::Other:
            break;
    }
    return Stop::fatal(FatalError::IllegalFunctionCall, locate(FatalSegment::RunCommandLine, line),
                       start_failure_cause(comspec, outcome.start_error));
}

}  // namespace trevalo
