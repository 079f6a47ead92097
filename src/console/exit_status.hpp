// The exit statuses of both programs, one table: what each value means is written beside it, and
// the manual pages list the same values.
#pragma once

namespace trevalo {

enum class ExitStatus : int {
    // A normal end, a break (Ctrl+C at a prompt), or the game started and ended; --check found no
    // fault; --restore restored everything; --help, --version; trevalo-view showed or wrote the
    // picture.
    Success = 0,
    // trevalo: the terminal went away. trevalo-view: no picture (a missing file, a depth or header
    // the viewer does not draw, a PNG that cannot be written).
    Failure = 1,
    // A usage error (a wrong option or argument), or standard input is not a terminal.
    Usage = 2,
    // A command line failed, or KOV.EXE could not be put in place; --check found a fault;
    // --restore left a file alone or could not restore one.
    Refused = 3,
    // A DOS program that cannot be started (no emulator, no display).
    CannotStart = 4,
    // A terminal that cannot show the program, or a locale of another character set than UTF-8.
    UnsuitableTerminal = 5,
    // A fatal error: the report names the failing step.
    Fatal = 255,
};

// The value a process ends with.
constexpr int exit_code(ExitStatus status) {
    return static_cast<int>(status);
}

// The value trevalo ends with when a signal ends it (a hang-up, a termination request): 128 and the
// signal's number, as a shell reports a program the signal ended. The terminal is given back first.
constexpr int exit_code_after_signal(int signal_number) {
    return 128 + signal_number;
}

}  // namespace trevalo
