// The terminal front end on POSIX terminals: raw mode, the alternate screen, diffed frames, keys
// read with poll(), and the terminal given back on every way out.
#include <errno.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/pc_clock.hpp"
#include "terminal/key_decoder.hpp"
#include "terminal/terminal_renderer.hpp"
#include "platform/terminal_frontend.hpp"
#include "platform/terminal_signals.hpp"

namespace trevalo {
namespace {

// Alternate screen, autowrap off (so the last cell of the screen never scrolls it), cursor hidden
// until the first frame places it.
constexpr std::string_view take_over_sequence = "\x1b[?1049h\x1b[?7l\x1b[?25l";
// Synchronized output off (in case a frame was cut short), colours reset, cursor shown, autowrap
// on, main screen back.
constexpr std::string_view give_back_sequence = "\x1b[?2026l\x1b[m\x1b[?25h\x1b[?7h\x1b[?1049l";

// A lone ESC is the Escape key when no byte follows it within this time.
constexpr std::int64_t escape_timeout_ns = 50'000'000;
// How long the terminal has to answer the queries at start; no answer means no pictures.
constexpr std::int64_t query_timeout_ns = 200'000'000;
constexpr std::uint32_t kitty_query_id = 1;
// kitty graphics query, cell size in pixels, then primary device attributes: every terminal
// answers the last, and answers in order, so its answer ends the wait.
constexpr std::string_view capability_query =
    "\x1b_Gi=1,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[16t"
    "\x1b[c";

constexpr std::int64_t nanoseconds_per_second = pc_clock::nanoseconds_per_second;
using pc_clock::milliseconds_until;
using pc_clock::nanoseconds_from_ticks;
using pc_clock::ticks_from_nanoseconds;

std::int64_t monotonic_nanoseconds() {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<std::int64_t>(time.tv_sec) * nanoseconds_per_second + time.tv_nsec;
}

void write_all(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = write(descriptor, bytes.data(), bytes.size());
        if (count > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && errno == EAGAIN) {
            pollfd ready{descriptor, POLLOUT, 0};
            poll(&ready, 1, -1);
        } else {
            return;  // the terminal has gone; reading will say so
        }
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
    int input_fd = STDIN_FILENO;
    int output_fd = STDOUT_FILENO;
    termios original{};
    termios raw{};  // the original settings with cfmakeraw(): no echo, no line editing, no signals
    bool holding = false;  // raw mode and the alternate screen are in force
    bool closed = false;
    bool input_closed = false;
    int resize_fd = -1;
    TerminalRenderer renderer;
    KeyDecoder decoder;
    // The view last presented, drawn again after a resize. It refers to the console's screens,
    // which live as long as the console that presents through this front end.
    std::optional<ConsoleView> last_view;
    std::string frame;
    std::int64_t sequence_started_ns = 0;  // when the decoder began to wait for a sequence's rest
    int queried_cell_width = 0;
    int queried_cell_height = 0;

    void take_over() {
        tcsetattr(input_fd, TCSADRAIN, &raw);
        arm_signal_handlers();
        write_all(output_fd, take_over_sequence);
        holding = true;
        renderer.invalidate();
        update_size();
    }

    // What the signal handlers send when the program is ended from outside: the same as
    // give_back(), prepared beforehand because a handler may not build strings.
    void arm_signal_handlers() {
        std::string restore = renderer.release_sequence();
        restore += give_back_sequence;
        terminal_signals::hold_terminal(input_fd, output_fd, original, raw, restore,
                                        take_over_sequence);
    }

    void give_back() {
        if (!holding) {
            return;
        }
        std::string restore = renderer.release_sequence();
        restore += give_back_sequence;
        write_all(output_fd, restore);
        tcsetattr(input_fd, TCSADRAIN, &original);
        terminal_signals::release_terminal();
        holding = false;
    }

    void update_size() {
        TerminalSize size;  // 80 x 25 when the terminal does not say
        winsize window{};
        if (ioctl(output_fd, TIOCGWINSZ, &window) == 0 && window.ws_col > 0 && window.ws_row > 0) {
            size.columns = window.ws_col;
            size.rows = window.ws_row;
            if (window.ws_xpixel > 0 && window.ws_ypixel > 0) {
                size.cell_width_pixels = window.ws_xpixel / window.ws_col;
                size.cell_height_pixels = window.ws_ypixel / window.ws_row;
            }
        }
        if (size.cell_width_pixels <= 0 || size.cell_height_pixels <= 0) {
            size.cell_width_pixels = queried_cell_width;
            size.cell_height_pixels = queried_cell_height;
        }
        renderer.set_size(size);  // a new size repaints everything
    }

    // After a resize (or a stop and continue): the terminal's content is unknown, paint it all.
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
        write_all(output_fd, frame);
    }

    // Waits up to timeout_ms (-1: without limit) for input or a resize, and handles what came.
    // After a resize the last view is drawn again at once.
    void pump(int timeout_ms) {
        pollfd descriptors[2] = {{input_fd, POLLIN, 0}, {resize_fd, POLLIN, 0}};
        const nfds_t count = resize_fd >= 0 ? 2 : 1;
        const int ready = poll(descriptors, count, timeout_ms);
        if (ready < 0) {
            if (errno != EINTR && errno != EAGAIN) {
                input_closed = true;  // poll cannot wait on the terminal: no key will come
            }
            return;
        }
        if (count == 2 && (descriptors[1].revents & POLLIN) != 0 &&
            terminal_signals::take_resize()) {
            repaint();
        }
        if ((descriptors[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) {
            return;
        }
        char buffer[4096];
        const ssize_t size = read(input_fd, buffer, sizeof buffer);
        if (size > 0) {
            decoder.feed(std::string_view(buffer, static_cast<std::size_t>(size)));
            if (decoder.waiting_for_more()) {
                sequence_started_ns = monotonic_nanoseconds();
            }
        } else if (size == 0 || (errno != EINTR && errno != EAGAIN)) {
            input_closed = true;  // end of file, or the terminal hung up (EIO)
        }
    }

    // A decoded key, if any; terminal answers that come late are dropped.
    std::optional<KeyEvent> take_key() {
        while (decoder.next_report()) {
        }
        return decoder.next_key();
    }

    // Ends a sequence whose rest did not come in time; the time left to wait for it otherwise.
    std::optional<std::int64_t> settle_pending(std::int64_t now_ns) {
        if (!decoder.waiting_for_more()) {
            return std::nullopt;
        }
        const std::int64_t left = sequence_started_ns + escape_timeout_ns - now_ns;
        if (left <= 0) {
            decoder.finish_pending();
            return std::nullopt;
        }
        return left;
    }

    // Asks the terminal which picture protocols it speaks; keys typed meanwhile are kept.
    PictureProtocol query_pictures() {
        write_all(output_fd, capability_query);
        const std::int64_t deadline = monotonic_nanoseconds() + query_timeout_ns;
        bool kitty = false;
        std::optional<std::vector<int>> attributes;
        while (!attributes && !input_closed) {
            const std::int64_t left = deadline - monotonic_nanoseconds();
            if (left <= 0) {
                break;
            }
            pump(milliseconds_until(left));
            while (auto report = decoder.next_report()) {
                if (kitty_graphics_accepted(*report, kitty_query_id)) {
                    kitty = true;
                } else if (auto found = primary_device_attributes(*report)) {
                    attributes = std::move(found);
                } else if (auto cell = cell_size_report(*report)) {
                    queried_cell_width = cell->width;
                    queried_cell_height = cell->height;
                }
            }
        }
        if (kitty) {
            return PictureProtocol::Kitty;
        }
        if (attributes &&
            std::find(attributes->begin(), attributes->end(), 4) != attributes->end()) {
            return PictureProtocol::Sixel;
        }
        return PictureProtocol::HalfBlocks;
    }
};

TerminalFrontend::TerminalFrontend() : m_state(std::make_unique<State>()) {}

std::unique_ptr<TerminalFrontend> TerminalFrontend::open(std::string& error) {
    if (isatty(STDIN_FILENO) == 0) {
        error = "standard input is not a terminal; start trevalo in a terminal";
        return nullptr;
    }
    if (isatty(STDOUT_FILENO) == 0) {
        error = "standard output is not a terminal; start trevalo in a terminal";
        return nullptr;
    }
    std::unique_ptr<TerminalFrontend> frontend(new TerminalFrontend());
    State& state = *frontend->m_state;
    if (tcgetattr(state.input_fd, &state.original) != 0) {
        error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
        return nullptr;
    }
    state.raw = state.original;
    cfmakeraw(&state.raw);
    state.raw.c_cc[VMIN] = 1;
    state.raw.c_cc[VTIME] = 0;
    const ColourDepth depth = environment_is("COLORTERM", {"truecolor", "24bit"})
                                  ? ColourDepth::TrueColour
                                  : ColourDepth::Standard;
    state.resize_fd = terminal_signals::install();
    state.renderer = TerminalRenderer(depth, PictureProtocol::HalfBlocks);
    state.take_over();

    // The picture protocol can be chosen by hand; otherwise the terminal is asked, except the
    // consoles known to show queries they do not understand as text.
    PictureProtocol pictures = PictureProtocol::HalfBlocks;
    if (environment_is("TREVALO_PICTURES", {"kitty"})) {
        pictures = PictureProtocol::Kitty;
    } else if (environment_is("TREVALO_PICTURES", {"sixel"})) {
        pictures = PictureProtocol::Sixel;
    } else if (!environment_is("TREVALO_PICTURES", {"halfblocks"}) &&
               !environment_is("TERM", {"linux", "dumb", "vt100", "vt220"})) {
        pictures = state.query_pictures();
    }
    if (pictures != PictureProtocol::HalfBlocks) {
        state.renderer = TerminalRenderer(depth, pictures);
        state.update_size();
        state.arm_signal_handlers();  // so that pictures are removed on the way out too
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
    terminal_signals::uninstall();
    state.resize_fd = -1;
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
    terminal_signals::take_resize();  // the size is read afresh anyway
    state.take_over();                // and the next frame repaints everything
}

void TerminalFrontend::present(const ConsoleView& view) {
    State& state = *m_state;
    state.last_view.emplace(view);
    if (terminal_signals::take_resize()) {
        state.repaint();
    } else {
        state.draw();
    }
}

Ticks TerminalFrontend::now() {
    return ticks_from_nanoseconds(monotonic_nanoseconds());
}

InputEvent TerminalFrontend::wait_for_key(std::optional<Ticks> deadline) {
    State& state = *m_state;
    const std::optional<std::int64_t> deadline_ns =
        deadline ? std::optional(nanoseconds_from_ticks(*deadline)) : std::nullopt;
    for (;;) {
        if (const auto key = state.take_key()) {
            return InputEvent{InputStatus::Key, *key};
        }
        if (state.input_closed) {
            return InputEvent{InputStatus::Closed, {}};
        }
        const std::int64_t now_ns = monotonic_nanoseconds();
        int timeout_ms = -1;
        if (deadline_ns) {
            if (now_ns >= *deadline_ns) {
                return InputEvent{InputStatus::Timeout, {}};
            }
            timeout_ms = milliseconds_until(*deadline_ns - now_ns);
        }
        if (const auto pending = state.settle_pending(now_ns)) {
            const int pending_ms = milliseconds_until(*pending);
            timeout_ms = timeout_ms < 0 ? pending_ms : std::min(timeout_ms, pending_ms);
        } else if (state.decoder.has_key()) {
            continue;  // the sequence just settled into a key
        }
        state.pump(timeout_ms);
    }
}

InputEvent TerminalFrontend::poll_key() {
    State& state = *m_state;
    if (const auto key = state.take_key()) {
        return InputEvent{InputStatus::Key, *key};
    }
    if (!state.input_closed) {
        state.pump(0);
        state.settle_pending(monotonic_nanoseconds());
    }
    if (const auto key = state.take_key()) {
        return InputEvent{InputStatus::Key, *key};
    }
    return InputEvent{state.input_closed ? InputStatus::Closed : InputStatus::Timeout, {}};
}

}  // namespace trevalo
