// Key presses as the console sees them, whatever keyboard or terminal they came from.
#pragma once

#include <cstdint>

namespace trevalo {

enum class KeyKind : std::uint8_t {
    Character,  // a printable key; glyph holds its code page 437 value (9 for Tab)
    Enter,
    Backspace,
    Escape,
    Break,  // Ctrl+C or Ctrl+Break
    Other,  // a key that produces no character (arrows, function keys, Shift): ends waits only
};

struct KeyEvent {
    KeyKind kind = KeyKind::Other;
    std::uint8_t glyph = 0;
    friend constexpr bool operator==(const KeyEvent&, const KeyEvent&) = default;

    // Keys without a character never enter the keyboard buffer.
    constexpr bool enters_buffer() const { return kind != KeyKind::Other; }
};

constexpr KeyEvent character_key(std::uint8_t glyph) {
    return {KeyKind::Character, glyph};
}
inline constexpr KeyEvent enter_key{KeyKind::Enter, 0};
inline constexpr KeyEvent backspace_key{KeyKind::Backspace, 0};
inline constexpr KeyEvent escape_key{KeyKind::Escape, 0};
inline constexpr KeyEvent break_key{KeyKind::Break, 0};
inline constexpr KeyEvent other_key{KeyKind::Other, 0};

}  // namespace trevalo
