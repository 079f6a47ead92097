// The signal handlers that restore the terminal, and the resize self-pipe. This file holds the only
// global state of the program: what an async-signal-safe handler needs to give the terminal back.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "console/exit_status.hpp"
#include "platform/terminal_signals.hpp"

namespace trevalo::terminal_signals {
namespace {

// Signals whose default action ends the program: the terminal is restored, then the process exits
// 128 + signal. (The real-time signals, which end it too, are added at install.)
constexpr int ending_signals[] = {SIGINT,    SIGTERM, SIGHUP, SIGUSR1, SIGUSR2,   SIGALRM, SIGPIPE,
                                  SIGVTALRM, SIGPROF, SIGIO,  SIGPWR,  SIGSTKFLT, SIGXCPU, SIGSYS};
// Signals of a crash: the terminal is restored, then the signal takes its previous course (the
// default action with its core dump, or a sanitizer's report).
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL, SIGQUIT};

// Written only while g_holding is 0, so a handler never sees them half changed.
volatile sig_atomic_t g_holding = 0;
int g_input_fd = -1;
int g_output_fd = -1;
termios g_original{};
termios g_raw{};
char g_restore[512];
std::size_t g_restore_size = 0;
char g_take_over[128];
std::size_t g_take_over_size = 0;

// A file command running with its output captured: ended with the program, so it never outlives it,
// and stopped with it.
volatile sig_atomic_t g_file_command = 0;

// The time the program has spent stopped, which the front end's clock leaves out so that a pause
// keeps the running time it had left. Only the stop handler adds to it.
std::atomic<std::int64_t> g_stopped_ns{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "read and written in a handler");

int g_resize_pipe[2] = {-1, -1};
bool g_installed = false;
bool g_exit_fallback_registered = false;
struct sigaction g_previous[NSIG];
bool g_replaced[NSIG] = {};
// A stack for the crash handler, so even a stack overflow gets the terminal back.
alignas(16) char g_alternate_stack[64 * 1024];

// Async-signal-safe: write() and tcsetattr() only.
void write_all(const char* bytes, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        const ssize_t count = write(g_output_fd, bytes + written, size - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // the terminal is gone
        }
    }
}

void restore_terminal() {
    if (g_holding == 0) {
        return;
    }
    g_holding = 0;
    write_all(g_restore, g_restore_size);
    tcsetattr(g_input_fd, TCSANOW, &g_original);
}

bool replace(int number, void (*handler)(int), int flags);

void report_resize() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = write(g_resize_pipe[1], &byte, 1);
}

void on_ending_signal(int number) {
    if (g_file_command > 0) {
        kill(static_cast<pid_t>(g_file_command), SIGTERM);
    }
    restore_terminal();
    _exit(exit_code_after_signal(number));
}

void replace_if_not_ignored(int number) {
    struct sigaction found {};
    if (sigaction(number, nullptr, &found) == 0 && found.sa_handler == SIG_IGN) {
        return;  // started with the signal ignored (nohup): it stays ignored
    }
    replace(number, on_ending_signal, 0);
}

void on_crash_signal(int number, siginfo_t* info, void* /*context*/) {
    const int saved_errno = errno;
    restore_terminal();
    sigaction(number, &g_previous[number], nullptr);
    g_replaced[number] = false;
    // A signal that was sent (kill, raise, abort) is raised again for the previous action, once
    // this handler returns; a fault of an instruction happens again by itself.
    if (info == nullptr || info->si_code <= 0 || number == SIGABRT || number == SIGQUIT) {
        raise(number);
    }
    errno = saved_errno;
}

void on_resize(int /*number*/) {
    const int saved_errno = errno;
    report_resize();
    errno = saved_errno;
}

std::int64_t monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Continued while another process group has the terminal (the shell's bg): the terminal is not
// taken from it; the program stops again until it is brought to the foreground.
void wait_for_the_foreground() {
    for (pid_t foreground = tcgetpgrp(g_input_fd); foreground >= 0 && foreground != getpgrp();
         foreground = tcgetpgrp(g_input_fd)) {
        raise(SIGSTOP);
    }
}

// Stopped by the terminal's suspend key (Ctrl+Z) or from outside: the shell gets its terminal back
// while the program is stopped, a file command it runs stops with it, and when continued the
// program takes the terminal again as it was (raw, or with the interrupt key of a file command)
// and has the screen repainted.
void on_stop(int /*number*/) {
    const int saved_errno = errno;
    const bool holding = g_holding != 0;
    termios in_force{};
    const bool settings_read = holding && tcgetattr(g_input_fd, &in_force) == 0;
    restore_terminal();
    const auto command = static_cast<pid_t>(g_file_command);
    if (command > 0) {
        kill(command, SIGSTOP);
    }
    const std::int64_t stopped_at = monotonic_ns();
    raise(SIGSTOP);
    if (holding) {
        wait_for_the_foreground();
    }
    g_stopped_ns.fetch_add(monotonic_ns() - stopped_at);
    if (command > 0) {
        kill(command, SIGCONT);
    }
    if (holding) {
        tcsetattr(g_input_fd, TCSANOW, settings_read ? &in_force : &g_raw);
        write_all(g_take_over, g_take_over_size);
        g_holding = 1;
        report_resize();
    }
    errno = saved_errno;
}

void restore_at_exit() {
    restore_terminal();
}

bool replace(int number, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);
    action.sa_flags = flags;
    if (sigaction(number, &action, &g_previous[number]) != 0) {
        return false;
    }
    g_replaced[number] = true;
    return true;
}

void make_pipe_end(int descriptor) {
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    fcntl(descriptor, F_SETFD, FD_CLOEXEC);
}

}  // namespace

int install() {
    if (g_installed) {
        return g_resize_pipe[0];
    }
    if (pipe(g_resize_pipe) == 0) {
        make_pipe_end(g_resize_pipe[0]);
        make_pipe_end(g_resize_pipe[1]);
    } else {
        g_resize_pipe[0] = g_resize_pipe[1] = -1;
    }

    for (const int number : ending_signals) {
        replace_if_not_ignored(number);
    }
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) {
        replace_if_not_ignored(number);
    }
    // A file-size limit makes the write fail instead, so the copy reports "Insufficient disk
    // space" and the line fails in the ordinary way.
    replace(SIGXFSZ, SIG_IGN, 0);

    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        stack_t stack{};
        stack.ss_sp = g_alternate_stack;
        stack.ss_size = sizeof g_alternate_stack;
        sigaltstack(&stack, nullptr);
    }
    for (const int number : crash_signals) {
        struct sigaction action {};
        action.sa_sigaction = on_crash_signal;
        sigfillset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        if (sigaction(number, &action, &g_previous[number]) == 0) {
            g_replaced[number] = true;
        }
    }

    if (g_resize_pipe[1] >= 0) {
        replace(SIGWINCH, on_resize, SA_RESTART);
        struct sigaction found {};
        if (sigaction(SIGTSTP, nullptr, &found) == 0 && found.sa_handler != SIG_IGN) {
            replace(SIGTSTP, on_stop, SA_RESTART);
        }
    }
    if (!g_exit_fallback_registered) {
        g_exit_fallback_registered = std::atexit(restore_at_exit) == 0;
    }
    g_installed = true;
    return g_resize_pipe[0];
}

void uninstall() {
    if (!g_installed) {
        return;
    }
    release_terminal();
    for (int number = 1; number < NSIG; ++number) {
        if (g_replaced[number]) {
            sigaction(number, &g_previous[number], nullptr);
            g_replaced[number] = false;
        }
    }
    for (int& descriptor : g_resize_pipe) {
        if (descriptor >= 0) {
            ::close(descriptor);
            descriptor = -1;
        }
    }
    g_installed = false;
}

void hold_terminal(int input_fd, int output_fd, const termios& original, const termios& raw,
                   std::string_view restore_sequence, std::string_view take_over_sequence) {
    g_holding = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_input_fd = input_fd;
    g_output_fd = output_fd;
    g_original = original;
    g_raw = raw;
    g_restore_size = std::min(restore_sequence.size(), sizeof g_restore);
    std::memcpy(g_restore, restore_sequence.data(), g_restore_size);
    g_take_over_size = std::min(take_over_sequence.size(), sizeof g_take_over);
    std::memcpy(g_take_over, take_over_sequence.data(), g_take_over_size);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_holding = 1;
}

void release_terminal() {
    g_holding = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void watch_file_command(int process_id) {
    g_file_command = process_id;
}

std::int64_t stopped_nanoseconds() {
    return g_stopped_ns.load();
}

bool take_resize() {
    if (g_resize_pipe[0] < 0) {
        return false;
    }
    bool resized = false;
    char buffer[64];
    while (read(g_resize_pipe[0], buffer, sizeof buffer) > 0) {
        resized = true;
    }
    return resized;
}

}  // namespace trevalo::terminal_signals
