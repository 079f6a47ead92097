// The terminal front end on POSIX terminals: raw mode, the alternate screen, diffed frames, keys
// read with poll(), and the terminal given back on every way out.
#include <errno.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/key_input.hpp"
#include "platform/pc_clock.hpp"
#include "platform/terminal_frontend.hpp"
#include "platform/terminal_signals.hpp"
#include "platform/terminfo.hpp"
#include "terminal/terminal_renderer.hpp"
#include "terminal/terminal_traits.hpp"

namespace trevalo {
namespace {

// Alternate screen, autowrap off (so the last cell of the screen never scrolls it), cursor hidden
// until the first frame places it.
constexpr std::string_view take_over_sequence = "\x1b[?1049h\x1b[?7l\x1b[?25l";
// Colours reset, cursor shown, autowrap on, main screen back. Frames are written whole, so no
// synchronized output is left begun.
constexpr std::string_view give_back_sequence = "\x1b[m\x1b[?25h\x1b[?7h\x1b[?1049l";
// A signal may cut a frame short, inside its synchronized output: the handlers end it too.
constexpr std::string_view end_synchronized_output = "\x1b[?2026l";

// How long the terminal has to answer the queries at start; no answer means no pictures. Every
// common terminal answers the last query at once, which ends the wait; the limit leaves time to a
// terminal that is still starting, and is what one that never answers costs.
constexpr std::int64_t query_timeout_ns = 1'000'000'000;
constexpr std::uint32_t kitty_query_id = 1;
// kitty graphics query, cell size in pixels, then primary device attributes: every terminal
// answers the last, and answers in order, so its answer ends the wait.
constexpr std::string_view capability_query =
    "\x1b_Gi=1,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[16t"
    "\x1b[c";
// Asked before the others when nothing says how many colours there are: a terminal with the
// 256-colour palette tells the colour of entry 248.
constexpr int palette_query_index = 248;
constexpr std::string_view palette_query = "\x1b]4;248;?\x1b\\";

using pc_clock::milliseconds_until;
using pc_clock::ticks_from_nanoseconds;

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

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view{} : std::string_view(value);
}

// The locale's character set must be UTF-8, or the C locale's (which is written as UTF-8 too).
std::string check_locale() {
    const char* name = setlocale(LC_CTYPE, "");
    const std::string locale_name = name == nullptr ? std::string{} : std::string(name);
    const std::string codeset = name == nullptr ? std::string{} : std::string(nl_langinfo(CODESET));
    setlocale(LC_CTYPE, "C");  // nothing else in the program depends on the locale
    return locale_refusal(locale_name, codeset);
}

}  // namespace

struct TerminalFrontend::State {
    int input_fd = STDIN_FILENO;
    int output_fd = STDOUT_FILENO;
    termios original{};
    termios raw{};  // the original settings with cfmakeraw(): no echo, no line editing, no signals
    bool holding = false;  // raw mode and the alternate screen are in force
    bool closed = false;
    int resize_fd = -1;
    TerminalRenderer renderer;
    KeyInput keys;
    // The view last presented, drawn again after a resize. It refers to the console's screens,
    // which live as long as the console that presents through this front end.
    std::optional<ConsoleView> last_view;
    std::string frame;
    CellPixels queried_cell;      // from the terminal's answer at start, 0 x 0 without one
    bool has_palette256 = false;  // the terminal told a colour of the 256-colour palette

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
        std::string restore(end_synchronized_output);
        restore += renderer.release_sequence();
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
        CellPixels cell;
        if (ioctl(output_fd, TIOCGWINSZ, &window) == 0 && window.ws_col > 0 && window.ws_row > 0) {
            size.columns = window.ws_col;
            size.rows = window.ws_row;
            cell = cell_pixels_from_window(size.columns, size.rows, window.ws_xpixel,
                                           window.ws_ypixel);
        }
        // The terminal's own answer is exact; the window's pixels may hold a border or part cell.
        if (queried_cell.width > 0 && queried_cell.height > 0) {
            cell = queried_cell;
        }
        size.cell_width_pixels = cell.width;
        size.cell_height_pixels = cell.height;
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
                keys.close();  // poll cannot wait on the terminal: no key will come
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
            keys.feed(std::string_view(buffer, static_cast<std::size_t>(size)));
        } else if (size == 0 || (errno != EINTR && errno != EAGAIN)) {
            keys.close();  // end of file, or the terminal hung up (EIO)
        }
    }

    // Asks the terminal which picture protocols it speaks (and, when `palette` is set, whether it
    // has 256 colours); keys typed meanwhile are kept.
    PictureProtocol query_pictures(bool palette) {
        if (palette) {
            write_all(output_fd, palette_query);
        }
        write_all(output_fd, capability_query);
        const std::int64_t deadline = monotonic_nanoseconds() + query_timeout_ns;
        bool kitty = false;
        std::optional<std::vector<int>> attributes;
        while (!attributes && !keys.closed()) {
            const std::int64_t left = deadline - monotonic_nanoseconds();
            if (left <= 0) {
                break;
            }
            pump(milliseconds_until(left));
            while (auto report = keys.decoder().next_report()) {
                if (kitty_graphics_accepted(*report, kitty_query_id)) {
                    kitty = true;
                } else if (auto found = primary_device_attributes(*report)) {
                    attributes = std::move(found);
                } else if (auto cell = cell_size_report(*report)) {
                    queried_cell = *cell;
                } else if (palette_colour_report(*report, palette_query_index)) {
                    has_palette256 = true;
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

std::unique_ptr<TerminalFrontend> TerminalFrontend::open(std::string& error,
                                                         ExitStatus& exit_status) {
    exit_status = ExitStatus::Usage;
    if (isatty(STDIN_FILENO) == 0) {
        error = "standard input is not a terminal; start trevalo in a terminal";
        return nullptr;
    }
    if (isatty(STDOUT_FILENO) == 0) {
        error = "standard output is not a terminal; start trevalo in a terminal";
        return nullptr;
    }
    const std::string_view term = environment("TERM");
    const TerminalVerdict verdict = judge_terminal(TerminalFacts{
        .term = term,
        .colorterm = environment("COLORTERM"),
        .colours_choice = environment("TREVALO_COLOURS"),
        .pictures_choice = environment("TREVALO_PICTURES"),
        .in_tmux = !environment("TMUX").empty(),
        .in_screen = !environment("STY").empty(),
        .terminfo = read_terminfo(term, STDOUT_FILENO),
    });
    error = verdict.refusal.empty() ? check_locale() : verdict.refusal;
    if (!error.empty()) {
        exit_status = ExitStatus::UnsuitableTerminal;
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
    TerminalTraits traits = verdict.traits;
    state.resize_fd = terminal_signals::install();
    state.renderer = TerminalRenderer(traits.depth, PictureProtocol::HalfBlocks, traits.erase);
    state.take_over();

    PictureProtocol pictures = PictureProtocol::HalfBlocks;
    switch (traits.pictures) {
        case PictureChoice::Ask:
            pictures = state.query_pictures(traits.ask_palette);
            break;
        case PictureChoice::HalfBlocks:
            break;
        case PictureChoice::Kitty:
            pictures = PictureProtocol::Kitty;
            break;
        case PictureChoice::Sixel:
            pictures = PictureProtocol::Sixel;
            break;
    }
    if (state.has_palette256) {
        traits.depth = ColourDepth::Palette256;
    }
    if (pictures != PictureProtocol::HalfBlocks || state.has_palette256) {
        state.renderer = TerminalRenderer(traits.depth, pictures, traits.erase);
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
    return state.keys.wait_for_key(deadline, [&](int timeout_ms) { state.pump(timeout_ms); });
}

InputEvent TerminalFrontend::poll_key() {
    State& state = *m_state;
    return state.keys.poll_key([&](int timeout_ms) { state.pump(timeout_ms); });
}

}  // namespace trevalo
