// The terminal front end on Windows: the console in virtual-terminal mode, so the same renderer and
// key decoder serve as on other systems; keys read from the console's input records with a timeout.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/console_events.hpp"
#include "platform/key_input.hpp"
#include "platform/pc_clock.hpp"
#include "platform/terminal_frontend.hpp"
#include "terminal/terminal_renderer.hpp"

namespace trevalo {
namespace {

// Alternate screen, autowrap off (so the last cell of the screen never scrolls it), cursor hidden
// until the first frame places it.
constexpr std::string_view take_over_sequence = "\x1b[?1049h\x1b[?7l\x1b[?25l";
// Synchronized output off (in case a frame was cut short), colours reset, cursor shown, autowrap
// on, main screen back.
constexpr std::string_view give_back_sequence = "\x1b[?2026l\x1b[m\x1b[?25h\x1b[?7h\x1b[?1049l";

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

void append_utf8(std::string& out, char32_t code_point) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code_point >> 18));
        out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

bool environment_is(const char* name, std::initializer_list<std::string_view> values) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return false;
    }
    return std::find(values.begin(), values.end(), std::string_view(value)) != values.end();
}

}  // namespace

struct TerminalFrontend::State {
    console_events::ConsoleModes original;
    bool holding = false;  // the console's modes and the alternate screen are in force
    bool closed = false;
    TerminalRenderer renderer;
    KeyInput keys;
    // The view last presented, drawn again after a resize. It refers to the console's screens,
    // which live as long as the console that presents through this front end.
    std::optional<ConsoleView> last_view;
    std::string frame;
    wchar_t high_surrogate = 0;  // the first half of a character typed in two records

    void write_all(std::string_view bytes) const {
        const std::wstring wide = wide_from_utf8(bytes);
        std::size_t done = 0;
        while (done < wide.size()) {
            DWORD written = 0;
            const DWORD chunk =
                static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 16384));
            if (WriteConsoleW(original.output, wide.data() + done, chunk, &written, nullptr) == 0 ||
                written == 0) {
                return;  // the console has gone; reading will say so
            }
            done += written;
        }
    }

    // Sets the modes this program needs; false when the console has no virtual-terminal mode.
    bool set_modes() const {
        SetConsoleOutputCP(CP_UTF8);
        SetConsoleCP(CP_UTF8);
        return SetConsoleMode(original.output, original.output_mode | output_mode_wanted) != 0 &&
               SetConsoleMode(original.input, input_mode_wanted) != 0;
    }

    void take_over() {
        set_modes();
        arm_event_handler();
        write_all(take_over_sequence);
        holding = true;
        renderer.invalidate();
        update_size();
    }

    // What the event handler sends when the program is ended from outside: the same as
    // give_back(), prepared beforehand.
    void arm_event_handler() {
        std::string restore = renderer.release_sequence();
        restore += give_back_sequence;
        console_events::hold_console(original, restore);
    }

    void give_back() {
        if (!holding) {
            return;
        }
        console_events::release_console();
        std::string restore = renderer.release_sequence();
        restore += give_back_sequence;
        write_all(restore);
        SetConsoleMode(original.input, original.input_mode);
        SetConsoleMode(original.output, original.output_mode);
        SetConsoleCP(original.input_code_page);
        SetConsoleOutputCP(original.output_code_page);
        holding = false;
    }

    void update_size() {
        TerminalSize size;  // 80 x 25 when the console does not say
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (GetConsoleScreenBufferInfo(original.output, &info) != 0) {
            const int columns = info.srWindow.Right - info.srWindow.Left + 1;
            const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
            if (columns > 0 && rows > 0) {
                size.columns = columns;
                size.rows = rows;
            }
        }
        renderer.set_size(size);  // a new size repaints everything
    }

    // After a resize: the console's content is unknown, paint it all.
    void repaint() {
        renderer.invalidate();
        update_size();
        draw();
    }

    void draw() {
        if (!holding || !last_view) {
            return;
        }
        frame.clear();
        renderer.render(*last_view, frame);
        write_all(frame);
    }

    // One input record as the bytes a terminal would have sent; true when the window changed size.
    bool take_record(const INPUT_RECORD& record, std::string& bytes) {
        if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            return true;
        }
        if (record.EventType != KEY_EVENT || record.Event.KeyEvent.bKeyDown == 0) {
            return false;
        }
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        const wchar_t unit = key.uChar.UnicodeChar;
        std::string once;
        if (unit == 0) {
            const auto* found = std::find_if(
                virtual_key_sequences.begin(), virtual_key_sequences.end(),
                [&](const VirtualKeySequence& entry) { return entry.key == key.wVirtualKeyCode; });
            if (found != virtual_key_sequences.end()) {
                once = found->sequence;
            }
        } else if (unit >= 0xD800 && unit < 0xDC00) {
            high_surrogate = unit;
            return false;
        } else if (unit >= 0xDC00 && unit < 0xE000) {
            if (high_surrogate != 0) {
                append_utf8(once, 0x10000 +
                                      ((static_cast<char32_t>(high_surrogate) - 0xD800) << 10) +
                                      (static_cast<char32_t>(unit) - 0xDC00));
            }
            high_surrogate = 0;
        } else {
            append_utf8(once, static_cast<char32_t>(unit));
        }
        for (WORD repeat = std::max<WORD>(key.wRepeatCount, 1); repeat > 0; --repeat) {
            bytes += once;
        }
        return false;
    }

    // Waits up to timeout_ms (-1: without limit) for input or a resize, and handles what came.
    // After a resize the last view is drawn again at once.
    void pump(int timeout_ms) {
        const DWORD wait = timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms);
        const DWORD ready = WaitForSingleObject(original.input, wait);
        if (ready == WAIT_TIMEOUT) {
            return;
        }
        DWORD available = 0;
        if (ready != WAIT_OBJECT_0 ||
            GetNumberOfConsoleInputEvents(original.input, &available) == 0) {
            keys.close();  // the console cannot be waited on: no key will come
            return;
        }
        if (available == 0) {
            return;
        }
        INPUT_RECORD records[256];
        DWORD count = 0;
        if (ReadConsoleInputW(original.input, records, std::min<DWORD>(available, 256), &count) ==
            0) {
            keys.close();
            return;
        }
        std::string bytes;
        bool resized = false;
        for (DWORD index = 0; index < count; ++index) {
            resized = take_record(records[index], bytes) || resized;
        }
        if (resized) {
            repaint();
        }
        if (!bytes.empty()) {
            keys.feed(bytes);
        }
    }
};

TerminalFrontend::TerminalFrontend() : m_state(std::make_unique<State>()) {}

std::unique_ptr<TerminalFrontend> TerminalFrontend::open(std::string& error,
                                                         ExitStatus& exit_status) {
    std::unique_ptr<TerminalFrontend> frontend(new TerminalFrontend());
    State& state = *frontend->m_state;
    console_events::ConsoleModes& original = state.original;
    original.input = GetStdHandle(STD_INPUT_HANDLE);
    original.output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (GetConsoleMode(original.input, &original.input_mode) == 0) {
        error = "standard input is not a console; start trevalo in a console window";
        exit_status = ExitStatus::Usage;
        return nullptr;
    }
    if (GetConsoleMode(original.output, &original.output_mode) == 0) {
        error = "standard output is not a console; start trevalo in a console window";
        exit_status = ExitStatus::Usage;
        return nullptr;
    }
    original.input_code_page = GetConsoleCP();
    original.output_code_page = GetConsoleOutputCP();
    if (!state.set_modes()) {
        SetConsoleMode(original.output, original.output_mode);
        SetConsoleMode(original.input, original.input_mode);
        SetConsoleCP(original.input_code_page);
        SetConsoleOutputCP(original.output_code_page);
        error =
            "this console has no virtual-terminal mode; use Windows Terminal or Windows 10 or "
            "later";
        exit_status = ExitStatus::UnsuitableTerminal;
        return nullptr;
    }
    // Windows Terminal names its session; it shows 24-bit colour whatever COLORTERM says.
    const ColourDepth depth =
        environment_is("COLORTERM", {"truecolor", "24bit"}) || std::getenv("WT_SESSION") != nullptr
            ? ColourDepth::TrueColour
            : ColourDepth::Standard;
    console_events::install();
    state.renderer = TerminalRenderer(depth, PictureProtocol::HalfBlocks);
    state.take_over();

    // Pictures are half blocks unless chosen by hand (Windows Terminal 1.22 and later draws
    // sixels). The console is not asked: a console that emulates one on a terminal (Wine's, for
    // one) passes answers that come late on as typed keys, and the Windows console knows no kitty.
    PictureProtocol pictures = PictureProtocol::HalfBlocks;
    if (environment_is("TREVALO_PICTURES", {"kitty"})) {
        pictures = PictureProtocol::Kitty;
    } else if (environment_is("TREVALO_PICTURES", {"sixel"})) {
        pictures = PictureProtocol::Sixel;
    }
    if (pictures != PictureProtocol::HalfBlocks) {
        state.renderer = TerminalRenderer(depth, pictures);
        state.update_size();
        state.arm_event_handler();  // so that pictures are removed on the way out too
    }
    return frontend;
}

TerminalFrontend::~TerminalFrontend() {
    close();
}

void TerminalFrontend::close() {
    State& state = *m_state;
    if (state.closed) {
        return;
    }
    state.give_back();
    console_events::uninstall();
    state.closed = true;
}

void TerminalFrontend::suspend() {
    m_state->give_back();
}

void TerminalFrontend::resume() {
    State& state = *m_state;
    if (state.holding || state.closed) {
        return;
    }
    FlushConsoleInputBuffer(state.original.input);  // what the game left unread is not for us
    state.take_over();                              // and the next frame repaints everything
}

void TerminalFrontend::present(const ConsoleView& view) {
    State& state = *m_state;
    state.last_view.emplace(view);
    state.draw();
}

Ticks TerminalFrontend::now() {
    return pc_clock::ticks_from_nanoseconds(monotonic_nanoseconds());
}

InputEvent TerminalFrontend::wait_for_key(std::optional<Ticks> deadline) {
    State& state = *m_state;
    return state.keys.wait_for_key(deadline, [&](int timeout_ms) { state.pump(timeout_ms); });
}

InputEvent TerminalFrontend::poll_key() {
    State& state = *m_state;
    return state.keys.poll_key([&](int timeout_ms) { state.pump(timeout_ms); });
}

}  // namespace trevalo
