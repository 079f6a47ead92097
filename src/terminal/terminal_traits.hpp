// What the program makes of a terminal from its environment and its terminfo entry: colours,
// background erase, how pictures are found out, and whether it can be used at all; one judgement
// for the terminals of POSIX systems and the Windows console alike.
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

// Where the program draws: a terminal named by TERM and described by terminfo, or the Windows
// console, which has neither and is never asked anything (a console that emulates one on a
// terminal passes answers that come late on as typed keys).
enum class TerminalHost : std::uint8_t {
    PosixTerminal,
    WindowsConsole,
};

// The environment variables and terminfo facts the choice is made from; an unset variable is
// empty.
struct TerminalFacts {
    TerminalHost host = TerminalHost::PosixTerminal;
    std::string_view term{};
    std::string_view colorterm{};
    std::string_view colours_choice{};   // TREVALO_COLOURS
    std::string_view pictures_choice{};  // TREVALO_PICTURES
    bool in_tmux = false;                // TMUX is set
    bool in_screen = false;              // STY is set
    bool windows_terminal = false;       // WT_SESSION is set: Windows Terminal, 24-bit colour
    std::optional<TerminfoFacts> terminfo{};
};

// How the picture protocol is settled: asked of the terminal (half blocks until it answers), or
// known without asking.
enum class PictureChoice : std::uint8_t {
    Ask,
    HalfBlocks,
    Kitty,
    Sixel,
};

struct TerminalTraits {
    ColourDepth depth = ColourDepth::Standard;
    // Nothing said how many colours there are: a terminal asked about pictures is also asked
    // whether it has the 256-colour palette, and gets it when it answers before a text page shows.
    bool ask_palette = false;
    BackgroundErase erase = BackgroundErase::Lost;
    PictureChoice pictures = PictureChoice::HalfBlocks;
};

// The traits, or the one-line reason the terminal cannot show the program (no cursor addressing,
// as with TERM=dumb). The user's TREVALO_COLOURS and TREVALO_PICTURES come first on every host.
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
