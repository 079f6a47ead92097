// The Windows console's control events (Ctrl+C, Ctrl+Break, the window closed, log-off, shut-down)
// that give the console back before the program ends.
#pragma once

#include <windows.h>

#include <string_view>

namespace trevalo::console_events {

// What the console was like when the program took it over, restored on the way out.
struct ConsoleModes {
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    DWORD input_mode = 0;
    DWORD output_mode = 0;
    UINT input_code_page = 0;
    UINT output_code_page = 0;
};

// Registers the handler, which does nothing to the console until hold_console().
void install();
void uninstall();

// From now on an event that ends the program first writes `restore_sequence` to the console and
// sets the modes and code pages in `original`. The sequence is copied; it must be short (a few
// hundred bytes).
void hold_console(const ConsoleModes& original, std::string_view restore_sequence);
// The program gave the console back itself: the handler leaves it alone.
void release_console();

}  // namespace trevalo::console_events
