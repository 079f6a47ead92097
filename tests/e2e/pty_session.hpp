// Runs a real program in a pseudo-terminal and shows its screen through the virtual terminal, so
// tests type keys and read the screen as a user would.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/exit_status.hpp"
#include "support/virtual_terminal.hpp"

namespace trevalo::testing {

// Every wait of a test gives up after this much real time, so a broken program fails the test
// instead of hanging it; working runs take a small part of it.
inline constexpr std::chrono::milliseconds patience{20'000};

struct SessionOptions {
    std::filesystem::path working_directory;
    std::vector<std::string> arguments;  // given to the program after its name
    int rows = 25;
    int columns = 80;
    // Set over the inherited environment, with TERM=xterm unless TERM is given here; COLORTERM,
    // a multiplexer's variables and the program's own settings are left out unless given here.
    std::vector<std::pair<std::string, std::string>> environment;
    // Start with SIGHUP ignored, as nohup does.
    bool ignore_hangup = false;
    // The terminal answers the program's queries as libvterm does; otherwise it never answers, and
    // a test may send answers itself, late.
    bool answering = true;
};

// How the program's process ended.
struct ProcessEnd {
    bool exited = false;  // ended by exit(); otherwise killed by `signal`
    int code = 0;
    int signal = 0;
    double cpu_seconds = 0;  // user and system time of the whole run

    bool ended_with(ExitStatus status) const { return exited && code == exit_code(status); }
};
std::string describe(const ProcessEnd& end);

class PtySession {
public:
    PtySession(const std::filesystem::path& program, const SessionOptions& options);
    ~PtySession();  // a program still running is killed
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // Types keys: the bytes a terminal sends for them.
    void send(std::string_view keys);
    // Reads the program's output until the screen meets the condition; false at the deadline.
    bool wait_until(const std::function<bool(const VirtualTerminal&)>& condition,
                    std::chrono::milliseconds limit = patience);
    bool wait_for_text(std::string_view text, std::chrono::milliseconds limit = patience);
    // Types the keys again and again, a little apart, until the screen meets the condition: for
    // keys that end waits, which only count once the program waits.
    bool press_until(std::string_view keys,
                     const std::function<bool(const VirtualTerminal&)>& condition,
                     std::chrono::milliseconds limit = patience);
    // Reads the program's output until it ends; nullopt at the deadline.
    std::optional<ProcessEnd> wait_for_exit(std::chrono::milliseconds limit = patience);

    // Reads the program's output until it is stopped (by SIGTSTP); false at the deadline.
    bool wait_for_stop(std::chrono::milliseconds limit = patience);

    void resize(int rows, int columns);
    void send_signal(int number);
    // Closes the terminal's master side, as closing a terminal window does.
    void hang_up();

    const VirtualTerminal& terminal() const { return m_terminal; }
    // Everything the program wrote, in order.
    const std::string& output() const { return m_output; }
    // The terminal's settings when the program started, and now.
    const termios& settings_at_start() const { return m_settings_at_start; }
    std::optional<termios> settings_now() const;

private:
    // Reads what is there within timeout_ms; answers the program's queries as the terminal does.
    void pump(int timeout_ms);

    pid_t m_pid = -1;
    int m_master = -1;
    int m_slave = -1;  // kept open, so the settings can be read after the program ends
    VirtualTerminal m_terminal;
    std::string m_output;
    termios m_settings_at_start{};
    std::optional<ProcessEnd> m_exit;
    bool m_answering = true;
};

}  // namespace trevalo::testing
