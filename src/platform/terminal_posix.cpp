// The terminal on POSIX systems: raw mode (with the terminal's suspend key left to stop the
// program), keys read with poll(), the window's size, and the signal handlers that give the
// terminal back on every way out.
#include <errno.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/key_input.hpp"
#include "platform/terminal_frontend.hpp"
#include "platform/terminal_signals.hpp"
#include "platform/terminfo.hpp"
#include "terminal/terminal_traits.hpp"

namespace trevalo {
namespace {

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

// Every variable the terminal is judged by, read here and nowhere else.
TerminalFacts facts_from_environment() {
    const std::string_view term = environment("TERM");
    return TerminalFacts{
        .host = TerminalHost::PosixTerminal,
        .term = term,
        .colorterm = environment("COLORTERM"),
        .colours_choice = environment("TREVALO_COLOURS"),
        .pictures_choice = environment("TREVALO_PICTURES"),
        .in_tmux = !environment("TMUX").empty(),
        .in_screen = !environment("STY").empty(),
        .terminfo = read_terminfo(term, STDOUT_FILENO),
    };
}

// The locale's character set must be UTF-8, or the C locale's (which is written as UTF-8 too).
std::string check_locale() {
    const char* name = setlocale(LC_CTYPE, "");
    const std::string locale_name = name == nullptr ? std::string{} : std::string(name);
    const std::string codeset = name == nullptr ? std::string{} : std::string(nl_langinfo(CODESET));
    setlocale(LC_CTYPE, "C");  // nothing else in the program depends on the locale
    return locale_refusal(locale_name, codeset);
}

// The original settings made raw: no echo, no line editing, bytes as they come. Of the keys that
// send signals only the terminal's suspend key (Ctrl+Z) stays, so that it stops the program as in
// any full-screen program and never reaches it as a key; Ctrl+C and Ctrl+\ are keys. Keys typed
// before a stop are kept.
termios raw_settings(const termios& original) {
    termios raw = original;
    cfmakeraw(&raw);
    raw.c_lflag |= ISIG | NOFLSH;
    raw.c_cc[VINTR] = _POSIX_VDISABLE;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

class PosixTerminal final : public TerminalDevice {
public:
    PosixTerminal(const termios& original, int resize_fd)
        : m_original(original), m_raw(raw_settings(original)), m_resize_fd(resize_fd) {}

    std::int64_t now_ns() override {
        return monotonic_nanoseconds() - terminal_signals::stopped_nanoseconds();
    }

    void write(std::string_view bytes) override { write_all(m_output_fd, bytes); }

    DeviceInput read(int timeout_ms) override {
        DeviceInput input;
        pollfd descriptors[2] = {{m_input_fd, POLLIN, 0}, {m_resize_fd, POLLIN, 0}};
        const nfds_t count = m_resize_fd >= 0 ? 2 : 1;
        const int ready = poll(descriptors, count, timeout_ms);
        if (ready < 0) {
            // Interrupted (a stop, a resize) is no input; otherwise no key will come.
            input.closed = errno != EINTR && errno != EAGAIN;
            input.resized = terminal_signals::take_resize();
            return input;
        }
        input.resized =
            count == 2 && (descriptors[1].revents & POLLIN) != 0 && terminal_signals::take_resize();
        if ((descriptors[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) {
            return input;
        }
        char buffer[4096];
        const ssize_t size = ::read(m_input_fd, buffer, sizeof buffer);
        if (size > 0) {
            input.bytes.assign(buffer, static_cast<std::size_t>(size));
        } else if (size == 0 || (errno != EINTR && errno != EAGAIN)) {
            input.closed = true;  // end of file, or the terminal hung up (EIO)
        }
        return input;
    }

    bool take_resize() override { return terminal_signals::take_resize(); }

    TerminalSize window_size() override {
        TerminalSize size;  // 80 x 25 when the terminal does not say
        winsize window{};
        if (ioctl(m_output_fd, TIOCGWINSZ, &window) == 0 && window.ws_col > 0 &&
            window.ws_row > 0) {
            size.columns = window.ws_col;
            size.rows = window.ws_row;
            const CellPixels cell = cell_pixels_from_window(size.columns, size.rows,
                                                            window.ws_xpixel, window.ws_ypixel);
            size.cell_width_pixels = cell.width;
            size.cell_height_pixels = cell.height;
        }
        return size;
    }

    void take(std::string_view take_over, std::string_view restore) override {
        m_take_over = take_over;
        tcsetattr(m_input_fd, TCSADRAIN, &m_raw);
        rearm(restore);
        write(take_over);
    }

    // What the signal handlers send when the program is ended or stopped from outside, prepared
    // beforehand because a handler may not build strings.
    void rearm(std::string_view restore) override {
        terminal_signals::hold_terminal(m_input_fd, m_output_fd, m_original, m_raw, restore,
                                        m_take_over);
    }

    void give_back(std::string_view restore) override {
        write(restore);
        tcsetattr(m_input_fd, TCSADRAIN, &m_original);
        terminal_signals::release_terminal();
    }

    // What another program left unread is read by the next prompt, as a command interpreter does.
    void discard_input() override {}

    void close() override {
        terminal_signals::uninstall();
        m_resize_fd = -1;
    }

private:
    int m_input_fd = STDIN_FILENO;
    int m_output_fd = STDOUT_FILENO;
    termios m_original;
    termios m_raw;
    int m_resize_fd;
    std::string m_take_over;
};

}  // namespace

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
    const TerminalVerdict verdict = judge_terminal(facts_from_environment());
    error = verdict.refusal.empty() ? check_locale() : verdict.refusal;
    if (!error.empty()) {
        exit_status = ExitStatus::UnsuitableTerminal;
        return nullptr;
    }
    termios original{};
    if (tcgetattr(STDIN_FILENO, &original) != 0) {
        error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
        return nullptr;
    }
    const int resize_fd = terminal_signals::install();
    return std::make_unique<TerminalFrontend>(std::make_unique<PosixTerminal>(original, resize_fd),
                                              verdict.traits);
}

}  // namespace trevalo
