// Choosing colours, erasing and pictures for a terminal from its environment and terminfo entry.
#include "terminal/terminal_traits.hpp"

#include <algorithm>
#include <array>

namespace trevalo {
namespace {

// Terminals whose own documentation states how they draw pictures, by the TERM they set: chosen
// without asking. Variables a terminal's children inherit (KITTY_WINDOW_ID, TERM_PROGRAM) are no
// such statement: a terminal started from another one keeps them. To add a terminal: the TERM its
// documentation gives and what it draws.
struct KnownTerminal {
    std::string_view term;
    PictureChoice pictures;
};
// clang-format off
constexpr std::array<KnownTerminal, 10> known_terminals{{
    {"xterm-kitty",     PictureChoice::Kitty},       // kitty: its own graphics protocol
    {"foot",            PictureChoice::Sixel},       // foot: sixels
    {"foot-direct",     PictureChoice::Sixel},
    {"foot-extra",      PictureChoice::Sixel},
    {"mlterm",          PictureChoice::Sixel},       // mlterm: sixels
    {"mlterm-256color", PictureChoice::Sixel},
    {"wezterm",         PictureChoice::Sixel},       // WezTerm: sixels (its kitty images are partial)
    // Consoles without pictures that show queries they do not understand as text.
    {"linux",           PictureChoice::HalfBlocks},
    {"vt100",           PictureChoice::HalfBlocks},
    {"vt220",           PictureChoice::HalfBlocks},
}};
// clang-format on

// tmux and GNU screen turn queries they do not know into a title or a status line, and keep it
// after the program ends; they are recognised by their variables or by the TERM they set.
bool in_multiplexer(const TerminalFacts& facts) {
    return facts.in_tmux || facts.in_screen || facts.term.starts_with("screen") ||
           facts.term.starts_with("tmux");
}

// The user's own choice of colours, if TREVALO_COLOURS names one.
std::optional<ColourDepth> chosen_depth(std::string_view choice) {
    if (choice == "16") {
        return ColourDepth::Standard;
    }
    if (choice == "256") {
        return ColourDepth::Palette256;
    }
    if (choice == "24bit") {
        return ColourDepth::TrueColour;
    }
    return std::nullopt;
}

ColourDepth choose_depth(const TerminalFacts& facts) {
    if (const auto chosen = chosen_depth(facts.colours_choice)) {
        return *chosen;
    }
    if (facts.colorterm == "truecolor" || facts.colorterm == "24bit") {
        return ColourDepth::TrueColour;
    }
    if (facts.host == TerminalHost::WindowsConsole) {
        // Windows Terminal names its session; it shows 24-bit colour whatever COLORTERM says.
        return facts.windows_terminal ? ColourDepth::TrueColour : ColourDepth::Standard;
    }
    if (facts.term.ends_with("256color") || (facts.terminfo && facts.terminfo->colours >= 256)) {
        return ColourDepth::Palette256;
    }
    return ColourDepth::Standard;
}

PictureChoice choose_pictures(const TerminalFacts& facts) {
    if (facts.pictures_choice == "kitty") {
        return PictureChoice::Kitty;
    }
    if (facts.pictures_choice == "sixel") {
        return PictureChoice::Sixel;
    }
    // The Windows console is never asked: Windows Terminal 1.22 and later draws sixels, chosen by
    // hand.
    if (facts.pictures_choice == "halfblocks" || facts.host == TerminalHost::WindowsConsole ||
        in_multiplexer(facts)) {
        return PictureChoice::HalfBlocks;
    }
    const auto* known =
        std::find_if(known_terminals.begin(), known_terminals.end(),
                     [&](const KnownTerminal& entry) { return entry.term == facts.term; });
    return known != known_terminals.end() ? known->pictures : PictureChoice::Ask;
}

// Neither TERM nor terminfo exists on the Windows console: it places the cursor in its
// virtual-terminal mode, which opening it has checked.
std::string refusal(const TerminalFacts& facts) {
    if (facts.host == TerminalHost::WindowsConsole) {
        return {};
    }
    if (facts.term.empty()) {
        return "TERM is not set; trevalo needs a terminal that can place the cursor";
    }
    if (facts.term == "dumb" || (facts.terminfo && !facts.terminfo->addresses_cursor)) {
        return "TERM=" + std::string(facts.term) +
               " cannot place the cursor; trevalo needs a terminal that can";
    }
    return {};
}

}  // namespace

TerminalVerdict judge_terminal(const TerminalFacts& facts) {
    TerminalVerdict verdict;
    verdict.refusal = refusal(facts);
    if (!verdict.refusal.empty()) {
        return verdict;
    }
    verdict.traits.depth = choose_depth(facts);
    // Without a terminfo entry nothing is known of erasing: spaces are always right. The Windows
    // console's erase keeps the background.
    const bool erase_kept = facts.host == TerminalHost::WindowsConsole ||
                            (facts.terminfo && facts.terminfo->background_erase);
    verdict.traits.erase = erase_kept ? BackgroundErase::Kept : BackgroundErase::Lost;
    verdict.traits.pictures = choose_pictures(facts);
    verdict.traits.ask_palette = verdict.traits.depth == ColourDepth::Standard &&
                                 facts.colours_choice.empty() &&
                                 verdict.traits.pictures == PictureChoice::Ask;
    return verdict;
}

std::string locale_refusal(std::string_view locale_name, std::string_view codeset) {
    if (locale_name.empty() || locale_name == "C" || locale_name == "POSIX" || codeset == "UTF-8") {
        return {};
    }
    return "the locale " + std::string(locale_name) + " is " + std::string(codeset) +
           ", not UTF-8; choose a UTF-8 locale (e.g. LANG=C.UTF-8)";
}

}  // namespace trevalo
