// The terminal front end on POSIX terminals (first cut: raw keys, whole-screen redraw).
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/cp437.hpp"
#include "platform/terminal_frontend.hpp"

namespace trevalo {

struct TerminalFrontend::State {
    termios saved{};
    bool raw = false;
};

TerminalFrontend::TerminalFrontend() : m_state(std::make_unique<State>()) {}

std::unique_ptr<TerminalFrontend> TerminalFrontend::open(std::string& error) {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        error = "standard input and output must be a terminal";
        return nullptr;
    }
    std::unique_ptr<TerminalFrontend> frontend(new TerminalFrontend());
    frontend->resume();
    return frontend;
}

TerminalFrontend::~TerminalFrontend() { close(); }

void TerminalFrontend::close() { suspend(); }

void TerminalFrontend::suspend() {
    if (m_state->raw) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_state->saved);
        std::fputs("\x1b[0m\x1b[?1049l", stdout);
        std::fflush(stdout);
        m_state->raw = false;
    }
}

void TerminalFrontend::resume() {
    if (!m_state->raw) {
        tcgetattr(STDIN_FILENO, &m_state->saved);
        termios raw = m_state->saved;
        cfmakeraw(&raw);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
        std::fputs("\x1b[?1049h", stdout);
        m_state->raw = true;
    }
}

void TerminalFrontend::present(const ConsoleView& view) {
    std::string frame = "\x1b[H";
    for (int row = 1; row <= screen_rows; ++row) {
        frame += view.text.row_text(row);
        frame += "\r\n";
    }
    std::fwrite(frame.data(), 1, frame.size(), stdout);
    std::fflush(stdout);
}

Ticks TerminalFrontend::now() {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    const double seconds = static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
    return static_cast<Ticks>(seconds * ticks_per_second);
}

namespace {

InputEvent read_key(int timeout_ms) {
    pollfd descriptor{STDIN_FILENO, POLLIN, 0};
    if (poll(&descriptor, 1, timeout_ms) <= 0) {
        return {InputStatus::Timeout, {}};
    }
    unsigned char byte = 0;
    if (read(STDIN_FILENO, &byte, 1) != 1) {
        return {InputStatus::Closed, {}};
    }
    if (byte == '\r' || byte == '\n') {
        return {InputStatus::Key, enter_key};
    }
    if (byte == 3) {
        return {InputStatus::Key, break_key};
    }
    if (byte == 127 || byte == 8) {
        return {InputStatus::Key, backspace_key};
    }
    if (byte == 27) {
        return {InputStatus::Key, escape_key};
    }
    if (byte >= 32 && byte < 127) {
        return {InputStatus::Key, character_key(byte)};
    }
    return {InputStatus::Key, other_key};
}

}  // namespace

InputEvent TerminalFrontend::wait_for_key(std::optional<Ticks> deadline) {
    for (;;) {
        int timeout_ms = -1;
        if (deadline) {
            const Ticks left = *deadline - now();
            if (left <= 0) {
                return {InputStatus::Timeout, {}};
            }
            timeout_ms = static_cast<int>(static_cast<double>(left) * 1000.0 / ticks_per_second) + 1;
        }
        const InputEvent event = read_key(timeout_ms);
        if (event.status != InputStatus::Timeout || !deadline) {
            if (event.status != InputStatus::Timeout) {
                return event;
            }
        }
    }
}

InputEvent TerminalFrontend::poll_key() { return read_key(0); }

}  // namespace trevalo
