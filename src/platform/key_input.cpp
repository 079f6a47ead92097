// The key waits shared by the terminal front ends.
#include "platform/key_input.hpp"

#include <algorithm>
#include <chrono>

#include "platform/pc_clock.hpp"

namespace trevalo {

// Only differences of these values mean anything, since the steady clock's epoch is unspecified.
std::int64_t monotonic_nanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void KeyInput::feed(std::string_view bytes) {
    m_decoder.feed(bytes);
    if (m_decoder.waiting_for_more()) {
        // Each feed that leaves a sequence unfinished restarts the count, so the wait runs from
        // the last byte: ESC at 0 ms and "[" at 40 ms settle at 90 ms.
        m_sequence_started_ns = m_clock();
    }
}

// A decoded key, if any; terminal answers that come late are dropped.
std::optional<KeyEvent> KeyInput::take_key() {
    // Reports are drained first so a leftover terminal answer is dropped, never returned as a key.
    while (m_decoder.next_report()) {
    }
    return m_decoder.next_key();
}

// Ends a sequence whose rest did not come in time; the time left to wait for it otherwise.
std::optional<std::int64_t> KeyInput::settle_pending(std::int64_t now_ns) {
    if (!m_decoder.waiting_for_more()) {
        return std::nullopt;
    }
    // The later of 50 ms after the last byte and the answer deadline: started at 500 ms with
    // answers until 400 ms gives up at 550 ms.
    const std::int64_t give_up_ns =
        std::max(m_sequence_started_ns + escape_timeout_ns, m_answers_until_ns.value_or(0));
    const std::int64_t left = give_up_ns - now_ns;
    if (left <= 0) {
        // Time is up, so the pending bytes become keys, a lone ESC becoming Escape.
        m_decoder.finish_pending();
        return std::nullopt;
    }
    return left;
}

InputEvent KeyInput::wait_for_key(std::optional<Ticks> deadline, const Pump& pump) {
    const std::optional<std::int64_t> deadline_ns =
        deadline ? std::optional(pc_clock::nanoseconds_from_ticks(*deadline)) : std::nullopt;
    for (;;) {
        if (const auto key = take_key()) {
            return InputEvent{InputStatus::Key, *key};
        }
        if (m_closed) {
            return InputEvent{InputStatus::Closed, {}};
        }
        const std::int64_t now_ns = m_clock();
        int timeout_ms = -1;
        if (deadline_ns) {
            if (now_ns >= *deadline_ns) {
                return InputEvent{InputStatus::Timeout, {}};
            }
            timeout_ms = pc_clock::milliseconds_until(*deadline_ns - now_ns);
        }
        if (const auto pending = settle_pending(now_ns)) {
            const int pending_ms = pc_clock::milliseconds_until(*pending);
            // -1 means no deadline, so the pending wait alone limits the pump; otherwise the
            // shorter wait wins.
            timeout_ms = timeout_ms < 0 ? pending_ms : std::min(timeout_ms, pending_ms);
        } else if (m_decoder.has_key()) {
            // Loop back to take the new key without pumping.
            continue;  // the sequence just settled into a key
        }
        pump(timeout_ms);
    }
}

InputEvent KeyInput::poll_key(const Pump& pump) {
    if (const auto key = take_key()) {
        return InputEvent{InputStatus::Key, *key};
    }
    if (!m_closed) {
        // A zero wait reads only what has already arrived, then settles a sequence whose time has
        // passed.
        pump(0);
        settle_pending(m_clock());
    }
    if (const auto key = take_key()) {
        return InputEvent{InputStatus::Key, *key};
    }
    return InputEvent{m_closed ? InputStatus::Closed : InputStatus::Timeout, {}};
}

}  // namespace trevalo
