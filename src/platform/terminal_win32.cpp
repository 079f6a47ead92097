// The terminal on Windows: the console in virtual-terminal mode, so the same front end, renderer
// and key decoder serve as on other systems; keys read from the console's input records with a
// timeout.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/cp437.hpp"
#include "platform/console_events.hpp"
#include "platform/key_input.hpp"
#include "platform/terminal_frontend.hpp"
#include "terminal/terminal_traits.hpp"

namespace trevalo {
namespace {

// Output: sequences interpreted, and a line feed that does not return the cursor (as terminals
// do, so the renderer's moves mean the same). Input: keys as terminal sequences, Ctrl+C a key,
// no echo and no line editing, window size changes reported.
constexpr DWORD output_mode_wanted =
    ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;
constexpr DWORD input_mode_wanted = ENABLE_VIRTUAL_TERMINAL_INPUT | ENABLE_WINDOW_INPUT;

// Keys a console without virtual-terminal input reports by key code only, as the sequences a
// terminal sends for them; any other key without a character is no key at all, as in a terminal.
struct VirtualKeySequence {
    WORD key;
    std::string_view sequence;
};
// To add a key: its VK_ code and the sequence an xterm sends for it.
// clang-format off
constexpr std::array<VirtualKeySequence, 22> virtual_key_sequences{{
    {VK_UP, "\x1b[A"},     {VK_DOWN, "\x1b[B"},    {VK_RIGHT, "\x1b[C"},   {VK_LEFT, "\x1b[D"},
    {VK_HOME, "\x1b[H"},   {VK_END, "\x1b[F"},     {VK_INSERT, "\x1b[2~"}, {VK_DELETE, "\x1b[3~"},
    {VK_PRIOR, "\x1b[5~"}, {VK_NEXT, "\x1b[6~"},
    {VK_F1, "\x1bOP"},     {VK_F2, "\x1bOQ"},      {VK_F3, "\x1bOR"},      {VK_F4, "\x1bOS"},
    {VK_F5, "\x1b[15~"},   {VK_F6, "\x1b[17~"},    {VK_F7, "\x1b[18~"},    {VK_F8, "\x1b[19~"},
    {VK_F9, "\x1b[20~"},   {VK_F10, "\x1b[21~"},   {VK_F11, "\x1b[23~"},   {VK_F12, "\x1b[24~"},
}};
// clang-format on

// UTF-8 (as the renderer writes) to the console's UTF-16; written by WriteConsoleW, which shows
// every character whatever code page the console is in.
std::wstring wide_from_utf8(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, wide.data(), length);
    return wide;
}

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view{} : std::string_view(value);
}

// Every variable the console is judged by, read here and nowhere else. The console has no TERM and
// no terminfo.
TerminalFacts facts_from_environment() {
    return TerminalFacts{
        .host = TerminalHost::WindowsConsole,
        .colorterm = environment("COLORTERM"),
        .colours_choice = environment("TREVALO_COLOURS"),
        .pictures_choice = environment("TREVALO_PICTURES"),
        .windows_terminal = std::getenv("WT_SESSION") != nullptr,
    };
}

class WindowsConsole final : public TerminalDevice {
public:
    // Reads the console's modes; false when standard input or output is no console.
    bool find_console(std::string& error) {
        m_original.input = GetStdHandle(STD_INPUT_HANDLE);
        m_original.output = GetStdHandle(STD_OUTPUT_HANDLE);
        if (GetConsoleMode(m_original.input, &m_original.input_mode) == 0) {
            error = "standard input is not a console; start trevalo in a console window";
            return false;
        }
        if (GetConsoleMode(m_original.output, &m_original.output_mode) == 0) {
            error = "standard output is not a console; start trevalo in a console window";
            return false;
        }
        m_original.input_code_page = GetConsoleCP();
        m_original.output_code_page = GetConsoleOutputCP();
        return true;
    }

    // Sets the modes this program needs; false when the console has no virtual-terminal mode.
    bool set_modes() const {
        SetConsoleOutputCP(CP_UTF8);
        SetConsoleCP(CP_UTF8);
        return SetConsoleMode(m_original.output, m_original.output_mode | output_mode_wanted) !=
                   0 &&
               SetConsoleMode(m_original.input, input_mode_wanted) != 0;
    }

    void restore_modes() const {
        SetConsoleMode(m_original.input, m_original.input_mode);
        SetConsoleMode(m_original.output, m_original.output_mode);
        SetConsoleCP(m_original.input_code_page);
        SetConsoleOutputCP(m_original.output_code_page);
    }

    std::int64_t now_ns() override { return monotonic_nanoseconds(); }

    void write(std::string_view bytes) override {
        const std::wstring wide = wide_from_utf8(bytes);
        std::size_t done = 0;
        while (done < wide.size()) {
            DWORD written = 0;
            const auto chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 16384));
            if (WriteConsoleW(m_original.output, wide.data() + done, chunk, &written, nullptr) ==
                    0 ||
                written == 0) {
                return;  // the console has gone; reading will say so
            }
            done += written;
        }
    }

    DeviceInput read(int timeout_ms) override {
        DeviceInput input;
        const DWORD wait = timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms);
        const DWORD ready = WaitForSingleObject(m_original.input, wait);
        if (ready == WAIT_TIMEOUT) {
            return input;
        }
        DWORD available = 0;
        if (ready != WAIT_OBJECT_0 ||
            GetNumberOfConsoleInputEvents(m_original.input, &available) == 0) {
            input.closed = true;  // the console cannot be waited on: no key will come
            return input;
        }
        if (available == 0) {
            return input;
        }
        INPUT_RECORD records[256];
        DWORD count = 0;
        if (ReadConsoleInputW(m_original.input, records, std::min<DWORD>(available, 256), &count) ==
            0) {
            input.closed = true;
            return input;
        }
        for (DWORD index = 0; index < count; ++index) {
            input.resized = take_record(records[index], input.bytes) || input.resized;
        }
        return input;
    }

    // Size changes come with the input records.
    bool take_resize() override { return false; }

    TerminalSize window_size() override {
        TerminalSize size;  // 80 x 25 when the console does not say
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (GetConsoleScreenBufferInfo(m_original.output, &info) != 0) {
            const int columns = info.srWindow.Right - info.srWindow.Left + 1;
            const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
            if (columns > 0 && rows > 0) {
                size.columns = columns;
                size.rows = rows;
            }
        }
        return size;
    }

    void take(std::string_view take_over, std::string_view restore) override {
        set_modes();
        rearm(restore);
        write(take_over);
    }

    // What the event handler sends when the program is ended from outside, prepared beforehand.
    void rearm(std::string_view restore) override {
        console_events::hold_console(m_original, restore);
    }

    void give_back(std::string_view restore) override {
        console_events::release_console();
        write(restore);
        restore_modes();
    }

    // What the game left unread in the console's input is not for this program.
    void discard_input() override { FlushConsoleInputBuffer(m_original.input); }

    void close() override { console_events::uninstall(); }

private:
    // One input record as the bytes a terminal would have sent; true when the window changed size.
    bool take_record(const INPUT_RECORD& record, std::string& bytes) {
        if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            return true;
        }
        if (record.EventType != KEY_EVENT || record.Event.KeyEvent.bKeyDown == 0) {
            return false;
        }
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        std::string once;
        if (!key_bytes(key, once)) {
            return false;
        }
        for (WORD repeat = std::max<WORD>(key.wRepeatCount, 1); repeat > 0; --repeat) {
            bytes += once;
        }
        return false;
    }

    // The bytes of one key; false for the first half of a character typed in two records.
    bool key_bytes(const KEY_EVENT_RECORD& key, std::string& once) {
        const wchar_t unit = key.uChar.UnicodeChar;
        if (unit == 0) {
            const auto* found = std::find_if(
                virtual_key_sequences.begin(), virtual_key_sequences.end(),
                [&](const VirtualKeySequence& entry) { return entry.key == key.wVirtualKeyCode; });
            if (found != virtual_key_sequences.end()) {
                once = found->sequence;
            }
        } else if (unit >= 0xD800 && unit < 0xDC00) {
            m_high_surrogate = unit;
            return false;
        } else if (unit >= 0xDC00 && unit < 0xE000) {
            if (m_high_surrogate != 0) {
                append_utf8(once, 0x10000 +
                                      ((static_cast<char32_t>(m_high_surrogate) - 0xD800) << 10) +
                                      (static_cast<char32_t>(unit) - 0xDC00));
            }
            m_high_surrogate = 0;
        } else {
            append_utf8(once, static_cast<char32_t>(unit));
        }
        return true;
    }

    console_events::ConsoleModes m_original;
    wchar_t m_high_surrogate = 0;  // the first half of a character typed in two records
};

}  // namespace

std::unique_ptr<TerminalFrontend> TerminalFrontend::open(std::string& error,
                                                         ExitStatus& exit_status) {
    auto console = std::make_unique<WindowsConsole>();
    if (!console->find_console(error)) {
        exit_status = ExitStatus::Usage;
        return nullptr;
    }
    if (!console->set_modes()) {
        console->restore_modes();
        error =
            "this console has no virtual-terminal mode; use Windows Terminal or Windows 10 or "
            "later";
        exit_status = ExitStatus::UnsuitableTerminal;
        return nullptr;
    }
    const TerminalVerdict verdict = judge_terminal(facts_from_environment());
    console_events::install();
    return std::make_unique<TerminalFrontend>(std::move(console), verdict.traits);
}

}  // namespace trevalo
