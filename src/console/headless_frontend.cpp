// The scripted keyboard and virtual clock of the headless front end.
#include "console/headless_frontend.hpp"

#include <algorithm>

#include "console/cp437.hpp"

namespace trevalo {

// Keys stay in script order. One without a tick waits for the next blocking read, whatever the
// clock says.
void HeadlessFrontend::press(KeyEvent key, std::optional<Ticks> at_tick) {
    m_script.push_back(ScriptedKey{key, at_tick});
}

// decode_utf8 moves index past each character. Newline becomes Enter and tab stays glyph 9, while
// any other character without a glyph is typed as '?'.
void HeadlessFrontend::type(std::string_view text) {
    for (std::size_t index = 0; index < text.size();) {
        const char32_t character = decode_utf8(text, index);
        if (character == U'\n') {
            press(enter_key);
        } else if (character == U'\t') {
            press(character_key('\t'));  // as the terminal reads Tab: a key kept in answers
        } else {
            press(character_key(glyph_for(character).value_or('?')));
        }
    }
}

// Only the front key is considered. It is delivered when it has no tick, there is no deadline, or
// its tick is at or before the deadline. The clock moves to that tick but never backwards, for
// example a key at 10 under a deadline of 36 sets now to 10. Without a deadline an empty script
// means Closed; otherwise the clock jumps to the deadline.
InputEvent HeadlessFrontend::wait_for_key(std::optional<Ticks> deadline) {
    if (!m_script.empty()) {
        const ScriptedKey next = m_script.front();
        if (!next.at_tick || !deadline || *next.at_tick <= *deadline) {
            m_script.pop_front();
            if (next.at_tick) {
                m_now = std::max(m_now, *next.at_tick);
            }
            return InputEvent{InputStatus::Key, next.key};
        }
    }
    if (!deadline) {
        return InputEvent{InputStatus::Closed, {}};
    }
    m_now = std::max(m_now, *deadline);
    return InputEvent{InputStatus::Timeout, {}};
}

// Only a front key whose tick has been reached is returned, and the clock is not moved. Keys
// without a tick wait for wait_for_key.
InputEvent HeadlessFrontend::poll_key() {
    if (!m_script.empty() && m_script.front().at_tick && *m_script.front().at_tick <= m_now) {
        const KeyEvent key = m_script.front().key;
        m_script.pop_front();
        return InputEvent{InputStatus::Key, key};
    }
    return InputEvent{InputStatus::Timeout, {}};
}

}  // namespace trevalo
