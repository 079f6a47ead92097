// The program's only ways to act on the file system: command lines, directory change, file probe.
#pragma once

#include <string_view>

#include "console/result.hpp"

namespace trevalo {

class Shell {
public:
    virtual ~Shell() = default;

    // Runs one command line (at most 124 characters) and waits for it; what the command itself
    // did is never examined. Fatal: a longer line, or an interpreter that cannot be started.
    virtual Status run(std::string_view command_line) = 0;
    // Makes the path the working directory. Fatal: "Path not found", "Path/File access error".
    virtual Status change_directory(std::string_view path) = 0;
    // Whether the file has content. A missing file stays missing, an empty one is deleted, one
    // with content is left untouched.
    virtual Result<bool> probe(std::string_view file_name) = 0;
    // Whether a file exists (found without regard to letter case); the launcher checks the
    // variant's KOV.EXE with it before it deletes the game's.
    virtual bool file_exists(std::string_view path) = 0;
    // Whether a later line could start the program the path names, checked before the launcher
    // replaces KOV.EXE: a DOS program needs an emulator, and the emulator a display. Stops with
    // CannotStart and the reason in one line. A shell that starts every program as it is has
    // nothing to check.
    virtual Status check_startable(std::string_view /*path*/) { return {}; }
};

}  // namespace trevalo
