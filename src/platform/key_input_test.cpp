// Tests of the key waits on a virtual clock: Escape told from a sequence by its 50 ms wait, the
// deadlines, and waits that neither end early nor spin.
#include "platform/key_input.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "platform/pc_clock.hpp"

namespace trevalo {
namespace {

constexpr std::int64_t ms = 1'000'000;

// Input that arrives at set times of a virtual clock. A wait moves the clock on to the next
// arrival within its time, or to its end; a wait without limit when nothing more will come is the
// end of the input.
struct ScriptedTerminal {
    struct Arrival {
        std::int64_t at_ns;
        std::string bytes;
    };
    std::int64_t now_ns = 0;
    std::deque<Arrival> arrivals;
    std::vector<int> waits_ms;
    KeyInput keys{[this] { return now_ns; }};

    void pump(int timeout_ms) {
        waits_ms.push_back(timeout_ms);
        const std::int64_t end_ns =
            timeout_ms < 0 ? std::numeric_limits<std::int64_t>::max() : now_ns + timeout_ms * ms;
        if (!arrivals.empty() && arrivals.front().at_ns <= end_ns) {
            now_ns = std::max(now_ns, arrivals.front().at_ns);
            keys.feed(arrivals.front().bytes);
            arrivals.pop_front();
        } else if (timeout_ms < 0) {
            keys.close();
        } else {
            now_ns = end_ns;
        }
    }
    KeyInput::Pump pumping() {
        return [this](int timeout_ms) { pump(timeout_ms); };
    }
    InputEvent wait(std::optional<Ticks> deadline = std::nullopt) {
        return keys.wait_for_key(deadline, pumping());
    }
};

struct TimedKey {
    KeyEvent key;
    std::int64_t at_ns;
    friend bool operator==(const TimedKey&, const TimedKey&) = default;
};

std::ostream& operator<<(std::ostream& out, const TimedKey& timed) {
    return out << "kind " << static_cast<int>(timed.key.kind) << " glyph " << int{timed.key.glyph}
               << " at " << timed.at_ns / ms << " ms";
}

struct EscapeCase {
    const char* name;
    std::vector<ScriptedTerminal::Arrival> arrivals;
    std::vector<TimedKey> keys;  // each key and when the wait for it ended
};

// clang-format off
const EscapeCase escape_cases[] = {
    {"a lone ESC is Escape once 50 ms pass",      {{0, "\x1b"}},                      {{escape_key, 50 * ms}}},
    {"a sequence's rest within 50 ms: one key",   {{0, "\x1b"}, {30 * ms, "[A"}},     {{other_key, 30 * ms}}},
    {"a letter after 50 ms: Escape, then it",     {{0, "\x1b"}, {60 * ms, "x"}},      {{escape_key, 50 * ms}, {character_key('x'), 60 * ms}}},
    {"the 50 ms count from the last byte",        {{0, "\x1b"}, {40 * ms, "["}},      {{other_key, 90 * ms}}},
    {"ESC and a letter at once: both",            {{10 * ms, "\x1bq"}},               {{escape_key, 10 * ms}, {character_key('q'), 10 * ms}}},
    {"an answer is no key",                       {{0, "\x1b[?62;4c"}, {5 * ms, "a"}}, {{character_key('a'), 5 * ms}}},
    {"an answer split across reads is no key",    {{0, "\x1b[?6"}, {20 * ms, "2c"}, {30 * ms, "b"}}, {{character_key('b'), 30 * ms}}},
};
// clang-format on

TEST(KeyInput, EscapeIsToldFromASequenceByItsWait) {
    for (const EscapeCase& test : escape_cases) {
        SCOPED_TRACE(test.name);
        ScriptedTerminal terminal;
        terminal.arrivals.assign(test.arrivals.begin(), test.arrivals.end());
        std::vector<TimedKey> keys;
        for (InputEvent event = terminal.wait(); event.status == InputStatus::Key;
             event = terminal.wait()) {
            keys.push_back({event.key, terminal.now_ns});
        }
        EXPECT_EQ(keys, test.keys);
    }
}

// While answers to queries may still come, a sequence begun waits for its rest until then, so an
// answer cut in pieces far apart is still no key; a lone Escape comes as late.
TEST(KeyInput, WhileAnswersMayComeASequenceBegunWaitsForItsRest) {
    struct Case {
        const char* name;
        std::vector<ScriptedTerminal::Arrival> arrivals;
        std::optional<std::int64_t> answers_until_ns;
        std::vector<TimedKey> keys;
    };
    // clang-format off
    const Case cases[] = {
        {"an answer in pieces 200 ms apart",  {{0, "\x1b[?6"}, {200 * ms, "2c"}, {300 * ms, "b"}}, 1000 * ms, {{character_key('b'), 300 * ms}}},
        {"the same with no answer expected",  {{0, "\x1b[?6"}, {200 * ms, "2c"}},                  std::nullopt,
                                              {{other_key, 50 * ms}, {character_key('2'), 200 * ms}, {character_key('c'), 200 * ms}}},
        {"a lone Escape waits as long",       {{0, "\x1b"}},                                       400 * ms,  {{escape_key, 400 * ms}}},
        {"answers no longer expected",        {{500 * ms, "\x1b"}},                                400 * ms,  {{escape_key, 550 * ms}}},
    };
    // clang-format on
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ScriptedTerminal terminal;
        terminal.arrivals.assign(test.arrivals.begin(), test.arrivals.end());
        terminal.keys.expect_answers_until(test.answers_until_ns);
        std::vector<TimedKey> keys;
        for (InputEvent event = terminal.wait(); event.status == InputStatus::Key;
             event = terminal.wait()) {
            keys.push_back({event.key, terminal.now_ns});
        }
        EXPECT_EQ(keys, test.keys);
    }
}

TEST(KeyInput, AWaitEndsAtItsDeadlineNeverEarlierAndWithoutSpinning) {
    constexpr Ticks deadline = 36;  // a 2-second pause
    const std::int64_t deadline_ns = pc_clock::nanoseconds_from_ticks(deadline);

    ScriptedTerminal silent;
    EXPECT_EQ(silent.wait(deadline).status, InputStatus::Timeout);
    EXPECT_GE(silent.now_ns, deadline_ns);
    EXPECT_LT(silent.now_ns, deadline_ns + ms);  // waits are rounded up to whole milliseconds
    EXPECT_EQ(silent.waits_ms.size(), 1u) << "one wait for the whole pause";

    // A key before the deadline ends the wait when it comes; one after it is the next wait's.
    ScriptedTerminal typing;
    typing.arrivals = {{1000 * ms, "1"}, {3000 * ms, "2"}};
    EXPECT_EQ(typing.wait(deadline).key, character_key('1'));
    EXPECT_EQ(typing.now_ns, 1000 * ms);
    EXPECT_EQ(typing.wait(deadline).status, InputStatus::Timeout);
    EXPECT_LT(typing.now_ns, deadline_ns + ms);
    EXPECT_EQ(typing.wait().key, character_key('2'));
    EXPECT_EQ(typing.now_ns, 3000 * ms);

    // A deadline already passed ends the wait at once, with what was typed taken first.
    ScriptedTerminal late;
    late.now_ns = 5000 * ms;
    EXPECT_EQ(late.wait(deadline).status, InputStatus::Timeout);
    EXPECT_TRUE(late.waits_ms.empty());
    EXPECT_EQ(late.now_ns, 5000 * ms);
    late.keys.feed("z");
    EXPECT_EQ(late.wait(deadline).key, character_key('z'));
}

TEST(KeyInput, AnEscapeWaitingForItsSequenceShortensNoDeadline) {
    // ESC 10 ms before the deadline: the wait ends at the deadline, and the Escape is the next
    // wait's key 50 ms after the ESC came.
    constexpr Ticks deadline = 18;
    const std::int64_t deadline_ns = pc_clock::nanoseconds_from_ticks(deadline);
    ScriptedTerminal terminal;
    terminal.arrivals = {{deadline_ns - 10 * ms, "\x1b"}};
    EXPECT_EQ(terminal.wait(deadline).status, InputStatus::Timeout);
    EXPECT_LT(terminal.now_ns, deadline_ns + ms);
    EXPECT_EQ(terminal.wait().key, escape_key);
    EXPECT_EQ(terminal.now_ns, deadline_ns + 40 * ms);
    for (const int wait_ms : terminal.waits_ms) {
        EXPECT_GE(wait_ms, 1) << "a wait of no time would spin";
    }
}

TEST(KeyInput, PollingTakesWhatWasTypedWithoutWaiting) {
    ScriptedTerminal terminal;
    terminal.arrivals = {{0, "a\x1b"}};
    EXPECT_EQ(terminal.keys.poll_key(terminal.pumping()).key, character_key('a'));
    // The ESC's 50 ms have not passed: no key yet, and no time spent.
    EXPECT_EQ(terminal.keys.poll_key(terminal.pumping()).status, InputStatus::Timeout);
    EXPECT_EQ(terminal.now_ns, 0);
    terminal.now_ns = 50 * ms;
    EXPECT_EQ(terminal.keys.poll_key(terminal.pumping()).key, escape_key);
    for (const int wait_ms : terminal.waits_ms) {
        EXPECT_EQ(wait_ms, 0);
    }
}

TEST(KeyInput, TheEndOfInputEndsEveryWait) {
    ScriptedTerminal terminal;
    terminal.keys.feed("k");
    terminal.keys.close();
    EXPECT_EQ(terminal.wait(100).key, character_key('k'));  // what was typed still counts
    EXPECT_EQ(terminal.wait(100).status, InputStatus::Closed);
    EXPECT_EQ(terminal.wait().status, InputStatus::Closed);
    EXPECT_EQ(terminal.keys.poll_key(terminal.pumping()).status, InputStatus::Closed);
    EXPECT_TRUE(terminal.waits_ms.empty());
}

}  // namespace
}  // namespace trevalo
