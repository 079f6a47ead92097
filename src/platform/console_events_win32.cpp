// The console control handler that restores the console. This file holds the only global state of
// the Windows program: what the handler, which runs on a thread of its own, needs to give the
// console back.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/console_events.hpp"

namespace trevalo::console_events {
namespace {

// Written only while g_holding is false, so the handler never sees them half changed.
std::atomic<bool> g_holding = false;
ConsoleModes g_original{};
char g_restore[512];
DWORD g_restore_size = 0;
bool g_installed = false;

void restore_console() {
    if (!g_holding.exchange(false)) {
        return;
    }
    DWORD written = 0;
    WriteFile(g_original.output, g_restore, g_restore_size, &written, nullptr);
    SetConsoleMode(g_original.input, g_original.input_mode);
    SetConsoleMode(g_original.output, g_original.output_mode);
    SetConsoleCP(g_original.input_code_page);
    SetConsoleOutputCP(g_original.output_code_page);
}

// Ctrl+C typed as a key: the program's own break handling ends the run and gives the console back.
bool type_break_key() {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = TRUE;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = 'C';
    record.Event.KeyEvent.uChar.UnicodeChar = 0x03;
    record.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
    DWORD written = 0;
    return WriteConsoleInputW(g_original.input, &record, 1, &written) != 0 && written == 1;
}

// While the program holds the console, Ctrl+C is a key and no event, and Ctrl+Break (still an
// event) becomes that key too: a break, as on DOS. Every event that ends the program restores the
// console first, then lets it end as it would have (the next handler, or the system's, which ends
// the process): the window's close button, log-off, shut-down, and events other programs send.
BOOL WINAPI handle_event(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            if (g_holding && type_break_key()) {
                return TRUE;
            }
            restore_console();
            break;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            restore_console();
            break;
        default:
            break;
    }
    return FALSE;
}

}  // namespace

void install() {
    if (!g_installed) {
        g_installed = SetConsoleCtrlHandler(handle_event, TRUE) != 0;
    }
}

void uninstall() {
    if (g_installed) {
        release_console();
        SetConsoleCtrlHandler(handle_event, FALSE);
        g_installed = false;
    }
}

void hold_console(const ConsoleModes& original, std::string_view restore_sequence) {
    g_holding = false;
    g_original = original;
    const std::size_t size = std::min(restore_sequence.size(), sizeof g_restore);
    std::memcpy(g_restore, restore_sequence.data(), size);
    g_restore_size = static_cast<DWORD>(size);
    g_holding = true;
}

void release_console() {
    g_holding = false;
}

}  // namespace trevalo::console_events
