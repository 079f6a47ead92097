// Running a command line through the command interpreter that COMSPEC names.
#pragma once

#include <filesystem>
#include <string_view>

#include "console/console.hpp"
#include "console/result.hpp"
#include "launch/host_conventions.hpp"
#include "shell/process_runner.hpp"

namespace trevalo {

// Starts the interpreter with the arguments "/C" and the line, as two entries of its argument list
// (DOS hands over one command tail, "/C line"; a program on this system gets a list, and the line
// as one entry reaches it unchanged, blanks included), in the working directory, with the
// program's environment, and waits for it.
//
// The file commands (copy, del, ren) run with their output captured, which is then printed at the
// console's cursor in its current colours, so the screen model stays what the user sees. Any other
// line, the game above all, gets the real terminal while the console's display is suspended.
//
// Fatal: "Out of memory" when the system has too little memory to start the interpreter, "Illegal
// function call" when it cannot be started for another reason (a COMSPEC that names no program).
// COMSPEC as an absolute path, found once at start so that the change of directory cannot lose
// it: a path is taken from the starting folder, a bare name is looked for along the search path
// (then in the starting folder, as DOS would).
std::filesystem::path find_comspec(std::string_view comspec,
                                   const std::filesystem::path& working_directory,
                                   std::string_view search_path, const HostConventions& host);

Status run_with_comspec(Console& console, ProcessRunner& runner, std::string_view comspec,
                        std::string_view line, const std::filesystem::path& working_directory);

}  // namespace trevalo
