// Choosing colours, erasing and pictures for a terminal from its environment and terminfo entry.
#include "terminal/terminal_traits.hpp"

#include <array>

namespace trevalo {
namespace {

// tmux and GNU screen turn queries they do not know into a title or a status line, and keep it
// after the program ends; they are recognised by their variables or by the TERM they set.
bool in_multiplexer(const TerminalFacts& facts) {
    return facts.in_tmux || facts.in_screen || facts.term.starts_with("screen") ||
           facts.term.starts_with("tmux");
}

ColourDepth choose_depth(const TerminalFacts& facts) {
    if (facts.colours_choice == "16") {
        return ColourDepth::Standard;
    }
    if (facts.colours_choice == "256") {
        return ColourDepth::Palette256;
    }
    if (facts.colours_choice == "24bit") {
        return ColourDepth::TrueColour;
    }
    if (facts.colorterm == "truecolor" || facts.colorterm == "24bit") {
        return ColourDepth::TrueColour;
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
    if (facts.pictures_choice == "halfblocks" || in_multiplexer(facts)) {
        return PictureChoice::HalfBlocks;
    }
    // The consoles known to show queries they do not understand as text are not asked.
    constexpr std::array<std::string_view, 3> unasked = {"linux", "vt100", "vt220"};
    for (const std::string_view term : unasked) {
        if (facts.term == term) {
            return PictureChoice::HalfBlocks;
        }
    }
    return PictureChoice::Ask;
}

}  // namespace

TerminalVerdict judge_terminal(const TerminalFacts& facts) {
    TerminalVerdict verdict;
    if (facts.term.empty()) {
        verdict.refusal = "TERM is not set; trevalo needs a terminal that can place the cursor";
        return verdict;
    }
    if (facts.term == "dumb" || (facts.terminfo && !facts.terminfo->addresses_cursor)) {
        verdict.refusal = "TERM=" + std::string(facts.term) +
                          " cannot place the cursor; trevalo needs a terminal that can";
        return verdict;
    }
    verdict.traits.depth = choose_depth(facts);
    // Without a terminfo entry nothing is known of erasing: spaces are always right.
    verdict.traits.erase = facts.terminfo && facts.terminfo->background_erase
                               ? BackgroundErase::Kept
                               : BackgroundErase::Lost;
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
