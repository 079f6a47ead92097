// The interface through which the shell starts programs; the platform supplies the real one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace trevalo {

// Why a program could not be started.
enum class StartError : std::uint8_t {
    None,
    NotFound,     // no such file
    NotRunnable,  // there, but not a program this system can run (no permission, unknown format)
    OutOfMemory,  // the system has too little memory to start it
    Other,
};

struct ProcessRequest {
    std::filesystem::path program;       // the file to run, as given (no search along PATH)
    std::vector<std::string> arguments;  // what follows the program's name in its argument list
    std::filesystem::path working_directory;
    // True: standard output and error go into `ProcessOutcome::output` and standard input reads
    // nothing; Ctrl+C typed meanwhile ends the program (its status then says it was interrupted).
    // False: the program shares the terminal. Either way this process ignores the keyboard's
    // interrupt and quit signals until the program ends, as a command interpreter does.
    bool capture_output = false;
    // When not empty (and not capturing): standard output and error go into this file, emptied
    // first, so that a program's console chatter stays off the screen; standard input stays the
    // terminal. A file that cannot be written drops the output instead.
    std::filesystem::path output_file;
};

struct ProcessOutcome {
    StartError start_error = StartError::None;
    int exit_status = 0;  // the program's status; 128 + the signal's number when a signal ended it
    std::string output;   // captured standard output and error, interleaved as written
};

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // Starts the program and waits until it has ended.
    virtual ProcessOutcome run(const ProcessRequest& request) = 0;
};

}  // namespace trevalo
