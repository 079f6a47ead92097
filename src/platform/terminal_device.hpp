// What each system's terminal gives the front end: its clock, bytes out, bytes in with a timeout,
// the window's size, and its modes taken and given back. The front end's logic above it is the
// same on every system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/terminal_renderer.hpp"

namespace trevalo {

// What one wait for input brought.
struct DeviceInput {
    std::string bytes;
    bool resized = false;  // the window changed size, or the program went on after a stop
    bool closed = false;   // no more input will come: end of file, a hung-up terminal
};

class TerminalDevice {
public:
    virtual ~TerminalDevice() = default;

    // Nanoseconds of a clock that never goes back and stands still while the program is stopped.
    virtual std::int64_t now_ns() = 0;
    virtual void write(std::string_view bytes) = 0;
    // Waits up to timeout_ms (-1: without limit) for input or a resize.
    virtual DeviceInput read(int timeout_ms) = 0;
    // Whether the window changed size (or the program went on after a stop) since the last call or
    // read, without waiting.
    virtual bool take_resize() = 0;
    // The window's size in cells, and in pixels when the system says; 80 x 25 when unknown.
    virtual TerminalSize window_size() = 0;

    // Sets the modes the program needs and writes `take_over`. From then on, a way out the program
    // does not take itself (a signal, the console closed) writes `restore` and sets the modes found
    // at start; a stop gives the terminal back likewise and takes it again with `take_over`.
    virtual void take(std::string_view take_over, std::string_view restore) = 0;
    // The bytes that give the terminal back have changed (pictures drawn another way).
    virtual void rearm(std::string_view restore) = 0;
    // Writes `restore` and sets the modes found at start.
    virtual void give_back(std::string_view restore) = 0;
    // Input another program left unread on the terminal is not for this one (where the system
    // keeps it apart from what is typed next).
    virtual void discard_input() = 0;
    // The program is done with the terminal: the handlers installed for it are removed.
    virtual void close() = 0;
};

}  // namespace trevalo
