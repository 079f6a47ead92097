// The pseudo-terminal harness: fork, exec in a new session on the terminal's slave side, and a
// read loop that feeds the master side's output to libvterm.
#include "e2e/pty_session.hpp"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// The inherited environment that child_environment walks, entry by entry, before the fork.
extern char** environ;

namespace trevalo::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Rounds the time left down to whole milliseconds and clamps a passed deadline to 0, so callers
// treat 0 as "time is up". For example, 1.7 ms left gives 1, 0.9 ms gives 0, and a deadline 5 ms
// ago also gives 0.
int milliseconds_left(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

// Matches a whole name only: "TERM" matches "TERM=xterm" but not "TERMINFO=...", because the next
// character must be '='. entry[name.size()] is read only after strncmp found that many characters,
// so it stays inside the string.
bool starts_with_name(const char* entry, std::string_view name) {
    return std::strncmp(entry, name.data(), name.size()) == 0 && entry[name.size()] == '=';
}

// The child's environment, built before fork(): the inherited one less what would change the
// program's output, plus the session's own settings.
std::vector<std::string> child_environment(const SessionOptions& options) {
    std::vector<std::string> environment;
    constexpr std::string_view left_out[] = {
        "TERM",    "COLORTERM", "TREVALO_PICTURES", "TREVALO_COLOURS",
        "COMSPEC", "TMUX",      "TMUX_PANE",        "STY"};
    // A name set twice would be read as its first value, the inherited one: the session's own
    // settings replace inherited ones of the same name.
    const auto set_here = [&options](const char* entry) {
        return std::any_of(
            options.environment.begin(), options.environment.end(),
            [&](const auto& setting) { return starts_with_name(entry, setting.first); });
    };
    // Inherited entries are kept in their original order, minus the left-out names and any name
    // the options set.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!set_here(*entry) &&
            std::none_of(std::begin(left_out), std::end(left_out),
                         [&](std::string_view name) { return starts_with_name(*entry, name); })) {
            environment.emplace_back(*entry);
        }
    }
    // TERM=xterm is added only when the options give no TERM at all. A TERM given as an empty
    // value stays empty, which the dumb-terminal test relies on.
    const bool term_given =
        std::any_of(options.environment.begin(), options.environment.end(),
                    [](const auto& setting) { return setting.first == "TERM"; });
    if (!term_given) {
        environment.emplace_back("TERM=xterm");
    }
    // The session's own settings come last, in the order the options list them.
    for (const auto& [name, value] : options.environment) {
        environment.push_back(std::string(name).append("=").append(value));
    }
    return environment;
}

}  // namespace

std::string describe(const ProcessEnd& end) {
    return end.exited ? "exit status " + std::to_string(end.code)
                      : "killed by signal " + std::to_string(end.signal);
}

PtySession::PtySession(const std::filesystem::path& program, const SessionOptions& options)
    : m_terminal(options.rows, options.columns), m_answering(options.answering) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    // If openpty fails, no child is forked and m_pid stays -1, so started() is false.
    if (openpty(&m_master, &m_slave, nullptr, nullptr, &size) != 0) {
        return;
    }
    // Captured before the child can change anything, so settings_at_start() shows the terminal as
    // the program found it.
    tcgetattr(m_slave, &m_settings_at_start);
    // Close-on-exec keeps the extra master and slave descriptors out of the program. dup2 clears
    // the flag on the copies, so stdin, stdout and stderr still survive execve.
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    fcntl(m_slave, F_SETFD, FD_CLOEXEC);

    // argv and envp are built before fork so the child does no allocation. Their pointers stay
    // valid because these vectors are not resized afterwards; the reserve leaves room for the
    // program name and the closing nullptr.
    const std::string program_text = program.string();
    std::vector<std::string> argument_texts = options.arguments;
    std::vector<char*> arguments{const_cast<char*>(program_text.c_str())};
    arguments.reserve(argument_texts.size() + 2);
    for (std::string& argument : argument_texts) {
        arguments.push_back(argument.data());
    }
    arguments.push_back(nullptr);
    const std::string directory = options.working_directory.string();
    std::vector<std::string> environment = child_environment(options);
    std::vector<char*> environment_pointers;
    environment_pointers.reserve(environment.size() + 1);
    for (std::string& entry : environment) {
        environment_pointers.push_back(entry.data());
    }
    environment_pointers.push_back(nullptr);

    m_pid = fork();
    if (m_pid == 0) {
        // The child: a new session whose controlling terminal is the slave side.
        setsid();
        ioctl(m_slave, TIOCSCTTY, 0);
        dup2(m_slave, STDIN_FILENO);
        dup2(m_slave, STDOUT_FILENO);
        dup2(m_slave, STDERR_FILENO);
        if (!directory.empty() && chdir(directory.c_str()) != 0) {
            // Exit code 126 means the working directory could not be entered, and 127 below means
            // execve failed; wait_for_exit reports them like any other status.
            _exit(126);
        }
        // A crash test must leave no core file behind.
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        // The signal mask and ignored dispositions both survive execve, so they are reset here, so
        // the program does not inherit whatever the test runner blocked or ignored. The nohup
        // setting is applied only after the reset.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) {
            signal(number, SIG_DFL);
        }
        if (options.ignore_hangup) {
            signal(SIGHUP, SIG_IGN);
        }
        execve(program_text.c_str(), arguments.data(), environment_pointers.data());
        _exit(127);
    }
    // Non-blocking reads let pump's loop stop when the master is drained instead of blocking.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PtySession::~PtySession() {
    // Kills and reaps a child that wait_for_exit has not already reaped, so no zombie is left.
    if (m_pid > 0 && !m_exit) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_master >= 0) {
        close(m_master);
    }
    if (m_slave >= 0) {
        close(m_slave);
    }
}

void PtySession::pump(int timeout_ms) {
    if (m_master < 0) {
        return;
    }
    pollfd ready{m_master, POLLIN, 0};
    if (poll(&ready, 1, timeout_ms) <= 0 || (ready.revents & POLLIN) == 0) {
        return;
    }
    // Reads until read returns 0 or -1: -1 with EAGAIN when drained, or an error once the slave
    // side is gone. Either way the loop ends.
    char buffer[65536];
    for (;;) {
        const ssize_t size = read(m_master, buffer, sizeof buffer);
        if (size <= 0) {
            break;
        }
        const std::string_view bytes(buffer, static_cast<std::size_t>(size));
        // Raw bytes are kept alongside the emulator's view so tests can search for escape
        // sequences.
        m_output.append(bytes);
        m_terminal.write(bytes);
    }
    // Answers are taken on every pump even when answering is off, so they are discarded rather
    // than sent later.
    const std::string answers = m_terminal.take_answers();
    if (m_answering && !answers.empty()) {
        send(answers);
    }
}

void PtySession::send(std::string_view keys) {
    // Partial writes drop only what was written. EAGAIN means the terminal's input buffer is full,
    // so pump(10) drains the program's output to let it read. EINTR retries. Any other failure
    // abandons the remaining keys, and after hang_up the loop does not run at all.
    while (!keys.empty() && m_master >= 0) {
        const ssize_t size = write(m_master, keys.data(), keys.size());
        if (size > 0) {
            keys.remove_prefix(static_cast<std::size_t>(size));
        } else if (size < 0 && errno == EAGAIN) {
            pump(10);
        } else if (!(size < 0 && errno == EINTR)) {
            return;
        }
    }
}

bool PtySession::wait_until(const std::function<bool(const VirtualTerminal&)>& condition,
                            std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // The condition is checked before any reading, and pumps last at most 50 ms, so the deadline
    // is rechecked often. For example, a 120 ms limit pumps for roughly 50, 50 and then 20 ms.
    for (;;) {
        if (condition(m_terminal)) {
            return true;
        }
        const int left = milliseconds_left(deadline);
        if (left == 0) {
            return false;
        }
        pump(std::min(left, 50));
    }
}

bool PtySession::wait_for_text(std::string_view text, std::chrono::milliseconds limit) {
    return wait_until(
        [&](const VirtualTerminal& terminal) {
            return terminal.screen_text().find(text) != std::string::npos;
        },
        limit);
}

bool PtySession::press_until(std::string_view keys,
                             const std::function<bool(const VirtualTerminal&)>& condition,
                             std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // Each round sends the keys, then waits up to 250 ms, or less near the deadline. A program
    // that ignores keys for 600 ms therefore receives them about three times.
    while (!condition(m_terminal)) {
        if (milliseconds_left(deadline) == 0) {
            return false;
        }
        send(keys);
        wait_until(condition,
                   std::chrono::milliseconds(std::min(250, milliseconds_left(deadline))));
    }
    return true;
}

std::optional<ProcessEnd> PtySession::wait_for_exit(std::chrono::milliseconds limit) {
    // A reaped child cannot be waited for again, so the first result is cached and returned on
    // every later call. Without a child, the result is nullopt.
    if (m_exit || m_pid <= 0) {
        return m_exit;
    }
    const auto deadline = Clock::now() + limit;
    for (;;) {
        int status = 0;
        rusage usage{};
        // WNOHANG returns 0 while the child runs; wait4 also fills in the child's CPU usage.
        const pid_t ended = wait4(m_pid, &status, WNOHANG, &usage);
        if (ended == m_pid) {
            pump(0);  // what the program wrote last
            ProcessEnd exit;
            exit.exited = WIFEXITED(status);
            // code is 0 when killed and signal is 0 when exited. For example, exit(5) gives
            // exited, code 5, signal 0, while SIGSEGV gives not exited, code 0, signal SIGSEGV.
            exit.code = exit.exited ? WEXITSTATUS(status) : 0;
            exit.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            const auto seconds = [](const timeval& time) {
                // For example, 2 s and 250000 µs make 2.25 seconds.
                return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
            };
            exit.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
            m_exit = exit;
            return m_exit;
        }
        const int left = milliseconds_left(deadline);
        if (left == 0) {
            return std::nullopt;
        }
        pump(std::min(left, 20));
        // After hang_up, pump returns at once, so without this sleep the loop would spin.
        if (m_master < 0) {
            // Nothing to read any more: wait without reading.
            usleep(20'000);
        }
    }
}

bool PtySession::wait_for_stop(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (m_pid > 0 && !m_exit) {
        int status = 0;
        // WUNTRACED makes waitpid also report a child that has stopped, not only one that has
        // ended.
        if (waitpid(m_pid, &status, WNOHANG | WUNTRACED) == m_pid && WIFSTOPPED(status)) {
            pump(0);
            return true;
        }
        const int left = milliseconds_left(deadline);
        if (left == 0) {
            return false;
        }
        pump(std::min(left, 20));
    }
    return false;
}

void PtySession::resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // The emulator grows first, so the redraw the program makes on SIGWINCH lands on a grid of the
    // new size.
    m_terminal.resize(rows, columns);
    ioctl(m_master, TIOCSWINSZ, &size);  // the kernel sends the program SIGWINCH
}

void PtySession::send_signal(int number) {
    kill(m_pid, number);
}

void PtySession::hang_up() {
    if (m_master >= 0) {
        // The slave stays open, so settings_now still works; from then on pump and send do
        // nothing.
        close(m_master);
        m_master = -1;
    }
}

std::optional<termios> PtySession::settings_now() const {
    termios settings{};
    if (m_slave < 0 || tcgetattr(m_slave, &settings) != 0) {
        return std::nullopt;
    }
    return settings;
}

}  // namespace trevalo::testing
