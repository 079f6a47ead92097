// The one small interface between the console model and what shows it: a terminal, or a test.
#pragma once

#include <cstdint>
#include <optional>

#include "console/keys.hpp"
#include "console/text_screen.hpp"
#include "console/vga_screen.hpp"

namespace trevalo {

// Ticks of the PC's system clock, 1193182 / 65536 (about 18.2) per second.
using Ticks = std::int64_t;
inline constexpr double ticks_per_second = 1193182.0 / 65536.0;

enum class InputStatus : std::uint8_t {
    Key,      // a key was pressed
    Timeout,  // the deadline passed first
    Closed,   // no key will ever come: the keyboard input has ended
};

struct InputEvent {
    InputStatus status = InputStatus::Timeout;
    KeyEvent key{};
};

// What a front end shows: the active display and where the cursor is.
struct ConsoleView {
    DisplayMode mode;
    const TextScreen& text;
    const VgaScreen& vga;
    int cursor_row;     // 1 to 25
    int cursor_column;  // 1 to 80 (the pending-wrap column 81 shows in 80)
};

class Frontend {
public:
    virtual ~Frontend() = default;

    // Makes what the user sees match the view. Called before the program blocks or hands over.
    virtual void present(const ConsoleView& view) = 0;
    // The next key press, blocking until it comes or the clock reaches the deadline (if any).
    virtual InputEvent wait_for_key(std::optional<Ticks> deadline) = 0;
    // A key press typed already, without blocking; Timeout when there is none.
    virtual InputEvent poll_key() = 0;
    virtual Ticks now() = 0;
    // Gives the real terminal to a child program, and takes it back (redrawing everything).
    virtual void suspend() = 0;
    virtual void resume() = 0;
};

}  // namespace trevalo
