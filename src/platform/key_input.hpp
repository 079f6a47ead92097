// Keys from the bytes a terminal sends, for the front ends of every system: the decoder, the
// Escape key told from the start of a sequence by a short wait, and the waits for a key up to a
// deadline around each system's own way of waiting for input, on a clock given to it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "console/frontend.hpp"
#include "terminal/key_decoder.hpp"

namespace trevalo {

// Nanoseconds of a clock that never goes back.
std::int64_t monotonic_nanoseconds();

// A lone ESC is the Escape key when no byte follows it within this time.
inline constexpr std::int64_t escape_timeout_ns = 50'000'000;

class KeyInput {
public:
    // Nanoseconds of a clock that never goes back; the deadlines are ticks of the PC clock read
    // from it.
    using Clock = std::function<std::int64_t()>;
    // Waits up to the given milliseconds (-1: without limit) for input, and feeds what came.
    using Pump = std::function<void(int timeout_ms)>;

    explicit KeyInput(Clock clock) : m_clock(std::move(clock)) {}

    // Bytes read from the terminal.
    void feed(std::string_view bytes);
    // No more input will come (end of file, a hung-up terminal, a console that cannot be read).
    void close() { m_closed = true; }
    bool closed() const { return m_closed; }
    // The terminal's answers to queries are taken from here; whatever is left when a key is taken
    // is dropped, so an answer is never a key.
    KeyDecoder& decoder() { return m_decoder; }
    // Until this time (none: no more) an answer to a query may still come, perhaps cut in pieces
    // far apart by a slow line: a sequence begun is waited for until then rather than 50 ms, so
    // that no piece of an answer is read as keys.
    void expect_answers_until(std::optional<std::int64_t> deadline_ns) {
        m_answers_until_ns = deadline_ns;
    }

    // The next key, or Closed, or Timeout at the deadline (none: wait without limit).
    InputEvent wait_for_key(std::optional<Ticks> deadline, const Pump& pump);
    // A key already typed, without waiting.
    InputEvent poll_key(const Pump& pump);

private:
    std::optional<KeyEvent> take_key();
    std::optional<std::int64_t> settle_pending(std::int64_t now_ns);

    Clock m_clock;
    KeyDecoder m_decoder;
    std::int64_t m_sequence_started_ns = 0;  // when the decoder began to wait for a sequence's rest
    std::optional<std::int64_t> m_answers_until_ns;
    bool m_closed = false;
};

}  // namespace trevalo
