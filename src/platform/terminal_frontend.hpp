// The terminal front end: shows the console model in a real terminal and reads its keys. Its logic
// is the same on every system; each system gives it a TerminalDevice and opens it in its own way.
#pragma once

#include <memory>
#include <string>

#include "console/exit_status.hpp"
#include "console/frontend.hpp"
#include "platform/terminal_device.hpp"
#include "terminal/terminal_traits.hpp"

namespace trevalo {

class TerminalFrontend final : public Frontend {
public:
    // Takes over the terminal on standard input and output (raw mode, alternate screen). Fails with
    // a one-line reason and the exit status to end with when it cannot: Usage when standard input
    // or output is not a terminal, UnsuitableTerminal for a terminal that cannot show the program
    // (TERM=dumb) or a locale of another character set than UTF-8.
    static std::unique_ptr<TerminalFrontend> open(std::string& error, ExitStatus& exit_status);

    // Takes over the terminal the device reaches, drawn as the traits say. A terminal to be asked
    // about pictures is asked now and never waited for: pictures are half blocks until it answers,
    // and an answer redraws the picture on show (never a text page).
    TerminalFrontend(std::unique_ptr<TerminalDevice> device, const TerminalTraits& traits);
    ~TerminalFrontend() override;
    TerminalFrontend(const TerminalFrontend&) = delete;
    TerminalFrontend& operator=(const TerminalFrontend&) = delete;

    void present(const ConsoleView& view) override;
    InputEvent wait_for_key(std::optional<Ticks> deadline) override;
    InputEvent poll_key() override;
    Ticks now() override;
    // Gives the terminal to another program, once the answers still on their way are read.
    void suspend() override;
    void resume() override;
    // Gives the terminal back as it was found, once the answers still on their way are read (also
    // done by the destructor; the system's handlers do it on signals and console events).
    void close();

    struct State;

private:
    std::unique_ptr<State> m_state;
};

}  // namespace trevalo
