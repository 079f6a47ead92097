// Starting programs on POSIX systems: posix_spawn, a pipe for captured output or a file for the
// output kept off the screen, waitpid.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/descriptor.hpp"
#include "platform/process.hpp"
#include "platform/spawn_support.hpp"
#include "platform/terminal_signals.hpp"

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace trevalo {
namespace {

StartError start_error_of(int error_number) {
    switch (error_number) {
        case ENOENT:
        case ENOTDIR:
            return StartError::NotFound;
        case EACCES:
        case EPERM:
        case ENOEXEC:
        case EISDIR:
        case ETXTBSY:
            return StartError::NotRunnable;
        case ENOMEM:
        case EAGAIN:
            return StartError::OutOfMemory;
        default:
            return StartError::Other;
    }
}

int exit_status_of(int wait_status) {
    if (WIFEXITED(wait_status)) {
        return WEXITSTATUS(wait_status);
    }
    if (WIFSIGNALED(wait_status)) {
        return 128 + WTERMSIG(wait_status);
    }
    return 255;
}

// While a program runs, the keyboard's interrupt and quit signals are its business: this process
// ignores them until it ends, as a command interpreter does. Child-ended signals are held back so
// that nothing reaps the child before waitpid does.
class SignalsWhileWaiting {
public:
    SignalsWhileWaiting() {
        sigset_t child_ended;
        sigemptyset(&child_ended);
        sigaddset(&child_ended, SIGCHLD);
        sigprocmask(SIG_BLOCK, &child_ended, &m_saved_mask);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &m_saved_interrupt);
        sigaction(SIGQUIT, &ignore, &m_saved_quit);
    }
    ~SignalsWhileWaiting() {
        sigaction(SIGINT, &m_saved_interrupt, nullptr);
        sigaction(SIGQUIT, &m_saved_quit, nullptr);
        sigprocmask(SIG_SETMASK, &m_saved_mask, nullptr);
    }
    SignalsWhileWaiting(const SignalsWhileWaiting&) = delete;
    SignalsWhileWaiting& operator=(const SignalsWhileWaiting&) = delete;

private:
    sigset_t m_saved_mask{};
    struct sigaction m_saved_interrupt {};
    struct sigaction m_saved_quit {};
};

// A captured file command runs while the terminal stays raw, where Ctrl+C is only a byte: for its
// time the terminal turns Ctrl+C into the interrupt signal, which ends the command, so the line
// fails. The suspend key stays as the raw mode has it (it stops the program and the command).
// Without a terminal, or one whose interrupt key already sends the signal, nothing changes.
class InterruptKeyWhileCaptured {
public:
    explicit InterruptKeyWhileCaptured(bool captured) {
        if (!captured || tcgetattr(STDIN_FILENO, &m_saved) != 0 ||
            ((m_saved.c_lflag & ISIG) != 0 && m_saved.c_cc[VINTR] != _POSIX_VDISABLE)) {
            return;
        }
        termios interrupting = m_saved;
        if ((m_saved.c_lflag & ISIG) == 0) {
            interrupting.c_cc[VSUSP] = _POSIX_VDISABLE;  // a raw mode that stops nothing
        }
        interrupting.c_lflag |= ISIG;
        interrupting.c_cc[VINTR] = 3;  // Ctrl+C
        interrupting.c_cc[VQUIT] = _POSIX_VDISABLE;
        m_active = tcsetattr(STDIN_FILENO, TCSANOW, &interrupting) == 0;
    }
    ~InterruptKeyWhileCaptured() {
        if (m_active) {
            tcsetattr(STDIN_FILENO, TCSANOW, &m_saved);
        }
    }
    InterruptKeyWhileCaptured(const InterruptKeyWhileCaptured&) = delete;
    InterruptKeyWhileCaptured& operator=(const InterruptKeyWhileCaptured&) = delete;

private:
    termios m_saved{};
    bool m_active = false;
};

class SpawnSettings {
public:
    SpawnSettings() {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawnattr_init(&m_attributes);
        // The program starts with the usual handling of every signal, whatever this process
        // ignores or catches (SIGXFSZ, the keyboard's signals while it waits).
        sigset_t defaults;
        sigfillset(&defaults);
        sigdelset(&defaults, SIGKILL);
        sigdelset(&defaults, SIGSTOP);
        posix_spawnattr_setsigdefault(&m_attributes, &defaults);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnSettings() {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    posix_spawn_file_actions_t* actions() { return &m_actions; }
    const posix_spawnattr_t* attributes() const { return &m_attributes; }

private:
    posix_spawn_file_actions_t m_actions{};
    posix_spawnattr_t m_attributes{};
};

// The file a program's output goes to, or the null device when it cannot be written: the output
// is kept off the screen either way.
Descriptor open_output_file(const std::filesystem::path& file) {
    Descriptor output(open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!output.valid()) {
        output.reset(open("/dev/null", O_WRONLY | O_CLOEXEC));
    }
    return output;
}

}  // namespace

ProcessOutcome SystemProcessRunner::run(const ProcessRequest& request) {
    ProcessOutcome outcome;
    std::vector<std::string> words;
    words.push_back(request.program.string());
    words.insert(words.end(), request.arguments.begin(), request.arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    SpawnSettings settings;
    Descriptor pipe_read;
    Descriptor output;  // the program's end of the pipe, or its output file
    if (request.capture_output) {
        if (!open_private_pipe(pipe_read, output)) {
            outcome.start_error = start_error_of(errno);
            return outcome;
        }
        posix_spawn_file_actions_addopen(settings.actions(), STDIN_FILENO, "/dev/null", O_RDONLY,
                                         0);
    } else if (!request.output_file.empty()) {
        output = open_output_file(request.output_file);
    }
    if (output.valid()) {
        posix_spawn_file_actions_adddup2(settings.actions(), output.get(), STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(settings.actions(), output.get(), STDERR_FILENO);
    }
    if (!request.working_directory.empty()) {
        add_working_directory(*settings.actions(), request.working_directory.c_str());
    }

    SignalsWhileWaiting signals;
    InterruptKeyWhileCaptured interrupt_key(request.capture_output);
    pid_t child = 0;
    const int spawn_error = posix_spawn(&child, argv[0], settings.actions(), settings.attributes(),
                                        argv.data(), environ);
    output.reset();  // only the program writes to it now, so the pipe ends when the program does
    if (spawn_error != 0) {
        outcome.start_error = start_error_of(spawn_error);
        return outcome;
    }

    // Reading to the end while the program runs keeps it from blocking on a full pipe. Only the
    // last part is kept: the screen shows no more, and a program that prints without end must not
    // fill the memory.
    if (pipe_read.valid()) {
        terminal_signals::watch_file_command(child);
        char buffer[4096];
        for (;;) {
            const ssize_t count = read(pipe_read.get(), buffer, sizeof buffer);
            if (count > 0) {
                outcome.output.append(buffer, static_cast<std::size_t>(count));
                if (outcome.output.size() > 2 * kept_output_bytes) {
                    outcome.output.erase(0, outcome.output.size() - kept_output_bytes);
                }
            } else if (count == 0 || errno != EINTR) {
                break;
            }
        }
        pipe_read.reset();
    }

    int wait_status = 0;
    while (waitpid(child, &wait_status, 0) < 0) {
        if (errno != EINTR) {
            terminal_signals::watch_file_command(0);
            outcome.exit_status = 255;
            return outcome;
        }
    }
    terminal_signals::watch_file_command(0);
    outcome.exit_status = exit_status_of(wait_status);
    if (outcome.output.size() > kept_output_bytes) {
        outcome.output.erase(0, outcome.output.size() - kept_output_bytes);
    }
    return outcome;
}

}  // namespace trevalo
