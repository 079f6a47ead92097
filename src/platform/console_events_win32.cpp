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

// Every event that ends the program restores the console first, then lets it end as it would have
// (the next handler, or the system's, which ends the process). While the program reads keys
// itself, Ctrl+C is a key and no event; the events still come from Ctrl+Break, from the window's
// close button and from other programs.
BOOL WINAPI handle_event(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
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
