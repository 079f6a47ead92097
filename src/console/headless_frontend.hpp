// A front end without a terminal: a scripted keyboard and a virtual clock, so tests run whole flows
// and their waits cost no real time.
#pragma once

#include <deque>
#include <optional>
#include <string_view>

#include "console/frontend.hpp"

namespace trevalo {

class HeadlessFrontend final : public Frontend {
public:
    // Queues a key. Without a tick it is typed whenever the program next blocks for a key; with one
    // it is typed when the virtual clock reaches that tick (and may then end a running wait).
    void press(KeyEvent key, std::optional<Ticks> at_tick = std::nullopt);
    // Queues each character of a UTF-8 text as a key; '\n' is Enter, '\t' the Tab key.
    void type(std::string_view text);
    std::size_t keys_left() const { return m_script.size(); }

    void present(const ConsoleView&) override { ++m_presents; }
    InputEvent wait_for_key(std::optional<Ticks> deadline) override;
    InputEvent poll_key() override;
    Ticks now() override { return m_now; }
    void suspend() override { ++m_suspends; }
    void resume() override { ++m_resumes; }

    int presents() const { return m_presents; }
    int suspends() const { return m_suspends; }
    int resumes() const { return m_resumes; }

private:
    struct ScriptedKey {
        KeyEvent key;
        std::optional<Ticks> at_tick;
    };
    std::deque<ScriptedKey> m_script;
    Ticks m_now = 0;
    int m_presents = 0;
    int m_suspends = 0;
    int m_resumes = 0;
};

}  // namespace trevalo
