// The colour pairs the program's pages use, as the numbers of the 16 text colours.
#pragma once

#include <cstdint>

namespace trevalo {

// A foreground and a background number, 0 to 15 each; a cell shows the background's low 3 bits.
struct ColourPair {
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    friend constexpr bool operator==(const ColourPair&, const ColourPair&) = default;
};

inline constexpr ColourPair frame_colours{0, 7};       // border lines and framed lines
inline constexpr ColourPair box_text_colours{15, 7};   // items, banners, status messages
inline constexpr ColourPair title_colours{15, 1};      // page titles inside a box
inline constexpr ColourPair prompt_colours{7, 1};      // prompts and the answer typed after them
inline constexpr ColourPair plain_colours{7, 0};       // after every answer; messages
inline constexpr ColourPair hidden_colours{0, 0};      // before command lines run
inline constexpr ColourPair quotation_colours{15, 9};  // quotations page texts
inline constexpr ColourPair attribution_colours{12, 9};

}  // namespace trevalo
