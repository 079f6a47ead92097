// The terminal front end: shows the console model in a real terminal and reads its keys.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "console/exit_status.hpp"
#include "console/frontend.hpp"

namespace trevalo {

class TerminalFrontend final : public Frontend {
public:
    // Takes over the terminal on standard input and output (raw mode, alternate screen). Fails with
    // a one-line reason and the exit status to end with when it cannot: Usage when standard input
    // or output is not a terminal, UnsuitableTerminal for a terminal that cannot show the program
    // (TERM=dumb) or a locale of another character set than UTF-8.
    static std::unique_ptr<TerminalFrontend> open(std::string& error, ExitStatus& exit_status);
    ~TerminalFrontend() override;
    TerminalFrontend(const TerminalFrontend&) = delete;
    TerminalFrontend& operator=(const TerminalFrontend&) = delete;

    void present(const ConsoleView& view) override;
    InputEvent wait_for_key(std::optional<Ticks> deadline) override;
    InputEvent poll_key() override;
    Ticks now() override;
    void suspend() override;
    void resume() override;
    // Gives the terminal back as it was found (also done by the destructor and on signals).
    void close();

    struct State;

private:
    TerminalFrontend();
    std::unique_ptr<State> m_state;
};

}  // namespace trevalo
