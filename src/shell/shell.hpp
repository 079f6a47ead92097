// The program's only ways to act on the file system: command lines, directory change, file probe.
#pragma once

#include <string>
#include <string_view>

#include "console/result.hpp"
#include "launch/file_replacement.hpp"

namespace trevalo {

// The report of a line that failed: which line, and why.
inline std::string failed_line_report(std::string_view line, std::string_view reason) {
    std::string report = "the command line \"";
    report += line;
    report += "\" failed: ";
    report += reason;
    return report;
}

class Shell {
public:
    virtual ~Shell() = default;

    // Runs one command line (at most 124 characters) and waits for it. Fatal: a longer line, or
    // an interpreter that cannot be started. A LineFailed stop when a file the line should have
    // created, replaced, deleted or renamed could not be (no match is no failure).
    virtual Status run(std::string_view command_line) = 0;
    // Runs the delete and the copy line so that the target is never lost: afterwards it is the
    // complete source, or, when that could not be put in place, what it was before, and the result
    // is a Refused stop naming the file and the reason (fatal stops pass through the same way).
    virtual Status replace_file(const FileReplacement& replacement) = 0;
    // Makes the path the working directory. Fatal: "Path not found", "Path/File access error".
    virtual Status change_directory(std::string_view path) = 0;
    // Whether the file has content. A missing file stays missing, an empty one is deleted, one
    // with content is left untouched.
    virtual Result<bool> probe(std::string_view file_name) = 0;
    // Whether a file exists (found without regard to letter case); the launcher checks the
    // variant's KOV.EXE with it before it deletes the game's.
    virtual bool file_exists(std::string_view path) = 0;
    // Deletes a file of the working directory, found without regard to letter case; true when no
    // such file is there afterwards. A failed set-up takes its marker away with it.
    virtual bool remove_file(std::string_view file_name) = 0;
    // Whether a later line could start the program the path names, checked before the launcher
    // replaces KOV.EXE: a DOS program needs an emulator, and the emulator a display. Stops with
    // CannotStart and the reason in one line. A shell that starts every program as it is has
    // nothing to check.
    virtual Status check_startable(std::string_view /*path*/) { return {}; }
};

}  // namespace trevalo
