// What the program makes of a terminal from its environment and its terminfo entry: colours,
// background erase, how pictures are found out, and whether it can be used at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "terminal/terminal_renderer.hpp"

namespace trevalo {

// What the terminfo entry of $TERM says, when there is one.
struct TerminfoFacts {
    int colours = -1;               // the `colors` number, -1 when absent
    bool background_erase = false;  // the `bce` flag
    bool addresses_cursor = false;  // the `cup` string is there
};

// The environment variables and terminfo facts the choice is made from; an unset variable is
// empty.
struct TerminalFacts {
    std::string_view term{};
    std::string_view colorterm{};
    std::string_view colours_choice{};   // TREVALO_COLOURS
    std::string_view pictures_choice{};  // TREVALO_PICTURES
    bool in_tmux = false;                // TMUX is set
    bool in_screen = false;              // STY is set
    std::optional<TerminfoFacts> terminfo{};
};

// How the picture protocol is settled: asked of the terminal, or known without asking.
enum class PictureChoice : std::uint8_t {
    Ask,
    HalfBlocks,
    Kitty,
    Sixel,
};

struct TerminalTraits {
    ColourDepth depth = ColourDepth::Standard;
    // Nothing said how many colours there are: a terminal asked about pictures is also asked
    // whether it has the 256-colour palette, and gets it when it answers.
    bool ask_palette = false;
    BackgroundErase erase = BackgroundErase::Lost;
    PictureChoice pictures = PictureChoice::HalfBlocks;
};

// The traits, or the one-line reason the terminal cannot show the program (no cursor addressing,
// as with TERM=dumb).
struct TerminalVerdict {
    TerminalTraits traits;
    std::string refusal;  // empty when the terminal will do
};
TerminalVerdict judge_terminal(const TerminalFacts& facts);

// The one-line reason a locale's character set cannot be written to, or empty. The C and POSIX
// locales (and none at all) keep UTF-8, as terminals in containers and over SSH mostly take it;
// only a locale that names another character set is refused.
std::string locale_refusal(std::string_view locale_name, std::string_view codeset);

}  // namespace trevalo
