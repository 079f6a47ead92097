// The COMSPEC interpreter: argument list, captured or terminal output, start failures.
#include "shell/comspec_runner.hpp"

#include <string>

#include "console/fatal_location.hpp"
#include "shell/command_line.hpp"
#include "shell/program_output.hpp"

namespace trevalo {

Status run_with_comspec(Console& console, ProcessRunner& runner, std::string_view comspec,
                        std::string_view line, const std::filesystem::path& working_directory) {
    ProcessRequest request;
    request.program = std::filesystem::path(comspec);
    request.arguments = {"/C", std::string(line)};
    request.working_directory = working_directory;
    request.capture_output = is_file_command(line);

    ProcessOutcome outcome;
    if (request.capture_output) {
        outcome = runner.run(request);
    } else {
        console.suspend_display();
        outcome = runner.run(request);
        console.resume_display();
    }
    switch (outcome.start_error) {
        case StartError::None:
            print_program_output(console, outcome.output);
            return {};
        case StartError::OutOfMemory:
            return Stop::fatal(FatalError::OutOfMemory, locate(FatalSegment::RunCommandLine, line));
        case StartError::NotFound:
        case StartError::NotRunnable:
        case StartError::Other:
            break;
    }
    return Stop::fatal(FatalError::IllegalFunctionCall, locate(FatalSegment::RunCommandLine, line));
}

}  // namespace trevalo
