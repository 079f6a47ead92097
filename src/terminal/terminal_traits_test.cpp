// Tests of what the program makes of a terminal: colours, erasing, pictures, refusals, locales.
#include "terminal/terminal_traits.hpp"

#include <gtest/gtest.h>

namespace trevalo {
namespace {

// Each test feeds judge_terminal or locale_refusal a hand-built set of facts and checks the
// verdict, mostly through tables whose rows are looped over in one test. The shared TerminfoFacts
// constants give their fields in declaration order (colours, bce flag, cup present), so
// screen_entry and tmux_256_entry lack bce and their rows expect Lost. Rows that must be accepted
// go through expect_traits, which also requires an empty refusal. ask_palette, refusals and
// locales have their own tables, because TraitsCase carries no column for them. No state passes
// between calls.
constexpr TerminfoFacts xterm_entry{8, true, true};
constexpr TerminfoFacts xterm_256_entry{256, true, true};
constexpr TerminfoFacts screen_entry{8, false, true};
constexpr TerminfoFacts tmux_256_entry{256, false, true};
// With cup absent, this entry makes refusal() reject any TERM it comes with, even one other than
// "dumb".
constexpr TerminfoFacts no_cursor_entry{-1, false, false};

// One accepted terminal: the name labels failures, and the three traits are the expected verdict.
struct TraitsCase {
    const char* name;
    // Designated initializers in the rows must follow TerminalFacts' member order (host, term,
    // colorterm, colours_choice, pictures_choice, in_tmux, in_screen, windows_terminal, terminfo),
    // or the row will not compile.
    TerminalFacts facts;
    ColourDepth depth;
    BackgroundErase erase;
    PictureChoice pictures;
};

// The table's columns name depths and erases alone.
using enum ColourDepth;
using enum BackgroundErase;

// clang-format off
const TraitsCase traits_cases[] = {
    {"plain xterm",                 {.term = "xterm", .terminfo = xterm_entry},                              Standard,   Kept, PictureChoice::Ask},
    {"xterm with 256 colours",      {.term = "xterm-256color", .terminfo = xterm_256_entry},                 Palette256, Kept, PictureChoice::Ask},
    {"256 colours by terminfo",     {.term = "st",   .terminfo = TerminfoFacts{256, true, true}},            Palette256, Kept, PictureChoice::Ask},
    {"256 colours by name only",    {.term = "rxvt-unicode-256color"},                                       Palette256, Lost, PictureChoice::Ask},
    {"true colour",                 {.term = "xterm-256color", .colorterm = "truecolor", .terminfo = xterm_256_entry}, TrueColour, Kept, PictureChoice::Ask},
    {"true colour as 24bit",        {.term = "xterm", .colorterm = "24bit", .terminfo = xterm_entry},        TrueColour, Kept, PictureChoice::Ask},
    {"chosen 16 over true colour",  {.term = "xterm", .colorterm = "truecolor", .colours_choice = "16", .terminfo = xterm_entry}, Standard, Kept, PictureChoice::Ask},
    {"chosen 256",                  {.term = "xterm", .colours_choice = "256", .terminfo = xterm_entry},     Palette256, Kept, PictureChoice::Ask},
    {"chosen 24bit",                {.term = "xterm", .colours_choice = "24bit", .terminfo = xterm_entry},   TrueColour, Kept, PictureChoice::Ask},
    {"GNU screen",                  {.term = "screen", .in_screen = true, .terminfo = screen_entry},         Standard,   Lost, PictureChoice::HalfBlocks},
    {"screen's TERM alone",         {.term = "screen.xterm-256color", .terminfo = screen_entry},             Palette256, Lost, PictureChoice::HalfBlocks},
    {"tmux",                        {.term = "tmux-256color", .in_tmux = true, .terminfo = tmux_256_entry},  Palette256, Lost, PictureChoice::HalfBlocks},
    {"tmux with an outer TERM",     {.term = "xterm-256color", .in_tmux = true, .terminfo = xterm_256_entry}, Palette256, Kept, PictureChoice::HalfBlocks},
    {"pictures chosen in tmux",     {.term = "tmux", .pictures_choice = "sixel", .in_tmux = true, .terminfo = screen_entry}, Standard, Lost, PictureChoice::Sixel},
    {"kitty chosen",                {.term = "xterm-kitty", .pictures_choice = "kitty"},                     Standard,   Lost, PictureChoice::Kitty},
    {"half blocks chosen",          {.term = "xterm", .pictures_choice = "halfblocks", .terminfo = xterm_entry}, Standard, Kept, PictureChoice::HalfBlocks},
    {"Linux console is not asked",  {.term = "linux", .terminfo = TerminfoFacts{8, true, true}},             Standard,   Kept, PictureChoice::HalfBlocks},
    {"unknown TERM",                {.term = "someterm"},                                                    Standard,   Lost, PictureChoice::Ask},
    // Terminals whose TERM says what they draw are not asked.
    {"kitty by its TERM",           {.term = "xterm-kitty", .colorterm = "truecolor", .terminfo = xterm_256_entry}, TrueColour, Kept, PictureChoice::Kitty},
    {"foot by its TERM",            {.term = "foot", .terminfo = xterm_256_entry},                           Palette256, Kept, PictureChoice::Sixel},
    {"mlterm by its TERM",          {.term = "mlterm", .terminfo = xterm_256_entry},                         Palette256, Kept, PictureChoice::Sixel},
    {"kitty's TERM in tmux",        {.term = "xterm-kitty", .in_tmux = true, .terminfo = xterm_256_entry},   Palette256, Kept, PictureChoice::HalfBlocks},
    {"half blocks chosen in kitty", {.term = "xterm-kitty", .pictures_choice = "halfblocks"},                Standard,   Lost, PictureChoice::HalfBlocks},
    {"a family's other name asks",  {.term = "xterm-kitty-old", .terminfo = xterm_256_entry},                Palette256, Kept, PictureChoice::Ask},
};
// clang-format on

void expect_traits(const TraitsCase& test) {
    // Every row runs inside one TEST, so the trace is what tells which row failed.
    SCOPED_TRACE(test.name);
    const TerminalVerdict verdict = judge_terminal(test.facts);
    // An accepted row must have no refusal, or the traits below would be defaults rather than a
    // judgement.
    EXPECT_EQ(verdict.refusal, "");
    EXPECT_EQ(verdict.traits.depth, test.depth);
    EXPECT_EQ(verdict.traits.erase, test.erase);
    EXPECT_EQ(verdict.traits.pictures, test.pictures);
}

// Worked rows: "screen.xterm-256color" starts with "screen", so it gets half blocks, yet it ends
// with "256color", so it gets Palette256. "xterm-kitty-old" misses the exact match in
// known_terminals and falls back to Ask. Rows with no terminfo, such as "kitty chosen", get Lost,
// because only a terminfo bce flag or the Windows console gives Kept.
TEST(TerminalTraits, ColoursErasingAndPicturesFollowTheTerminal) {
    for (const TraitsCase& test : traits_cases) {
        expect_traits(test);
    }
}

// Only where nothing says how many colours there are, and the terminal is asked anyway, is it
// asked for the 256-colour palette too.
TEST(TerminalTraits, ThePaletteIsAskedForOnlyWhereNothingSaysTheColours) {
    // asked is the expected ask_palette, which holds only when depth stays Standard, no
    // TREVALO_COLOURS is set and pictures come out as Ask.
    struct Case {
        TerminalFacts facts;
        bool asked;
    };
    // clang-format off
    const Case cases[] = {
        {{.term = "xterm", .terminfo = xterm_entry},                                  true},
        {{.term = "xterm-256color", .terminfo = xterm_256_entry},                     false},
        {{.term = "xterm", .colorterm = "truecolor", .terminfo = xterm_entry},        false},
        {{.term = "xterm", .colours_choice = "16", .terminfo = xterm_entry},          false},
        {{.term = "xterm", .pictures_choice = "halfblocks", .terminfo = xterm_entry}, false},
        {{.term = "screen", .in_screen = true, .terminfo = screen_entry},             false},
        {{.term = "linux", .terminfo = TerminfoFacts{8, true, true}},                 false},
    };
    // clang-format on
    for (const Case& test : cases) {
        // Only the plain xterm row meets all three conditions. "xterm-256color" reaches
        // Palette256, "screen" and "linux" get HalfBlocks without asking, and a chosen "16" fails
        // the empty-choice test even though depth is Standard. The streamed fields label the
        // failing row, since Case has no name.
        EXPECT_EQ(judge_terminal(test.facts).traits.ask_palette, test.asked)
            << test.facts.term << " " << test.facts.colorterm << " " << test.facts.colours_choice
            << " " << test.facts.pictures_choice;
    }
}

// The Windows console: no TERM and no terminfo, 24-bit colour in Windows Terminal or by COLORTERM,
// never asked; the user's settings as everywhere.
TEST(TerminalTraits, TheWindowsConsoleIsJudgedByItsOwnFacts) {
    // On this host choose_pictures returns HalfBlocks before the known-terminal table is read, so
    // a hand-set TERM changes nothing. Erasing is always Kept there, with or without terminfo.
    constexpr TerminalHost windows = TerminalHost::WindowsConsole;
    // clang-format off
    const TraitsCase cases[] = {
        {"a plain console",          {.host = windows},                                                   Standard,   Kept, PictureChoice::HalfBlocks},
        {"Windows Terminal",         {.host = windows, .windows_terminal = true},                         TrueColour, Kept, PictureChoice::HalfBlocks},
        {"COLORTERM",                {.host = windows, .colorterm = "truecolor"},                         TrueColour, Kept, PictureChoice::HalfBlocks},
        {"256 colours chosen",       {.host = windows, .colours_choice = "256"},                          Palette256, Kept, PictureChoice::HalfBlocks},
        {"16 chosen in Windows Terminal", {.host = windows, .colours_choice = "16", .windows_terminal = true}, Standard, Kept, PictureChoice::HalfBlocks},
        {"sixels chosen",            {.host = windows, .pictures_choice = "sixel"},                       Standard,   Kept, PictureChoice::Sixel},
        {"kitty chosen",             {.host = windows, .pictures_choice = "kitty"},                       Standard,   Kept, PictureChoice::Kitty},
        {"a TERM set by hand counts for nothing", {.host = windows, .term = "xterm-256color"},            Standard,   Kept, PictureChoice::HalfBlocks},
    };
    // clang-format on
    for (const TraitsCase& test : cases) {
        expect_traits(test);
        // Pictures are never Ask on the Windows console, so ask_palette must stay false for every
        // row, including a plain console at Standard depth.
        EXPECT_FALSE(judge_terminal(test.facts).traits.ask_palette) << test.name;
    }
}

// The rows cover both branches of refusal(): an empty TERM gives the "TERM is not set" message.
// "dumb", or an entry without cup, gives the message that quotes TERM.
TEST(TerminalTraits, TerminalsThatCannotPlaceTheCursorAreRefused) {
    const TerminalFacts refused[] = {
        {.term = "dumb"},
        {.term = "dumb", .terminfo = no_cursor_entry},
        {.term = "lpr", .terminfo = no_cursor_entry},
        {.term = ""},
    };
    for (const TerminalFacts& facts : refused) {
        const std::string refusal = judge_terminal(facts).refusal;
        EXPECT_NE(refusal, "") << facts.term;
        // The refusal is meant as a single line, so a newline in either message fails here.
        EXPECT_EQ(refusal.find('\n'), std::string::npos) << "one line";
    }
    // The cursor refusal must name the TERM it rejected.
    EXPECT_NE(judge_terminal({.term = "dumb"}).refusal.find("TERM=dumb"), std::string::npos);
}

// locale_refusal accepts an empty name, "C" and "POSIX" whatever their codeset, and any locale
// whose codeset is exactly "UTF-8". Every other locale is refused.
TEST(TerminalTraits, OnlyALocaleOfAnotherCharacterSetIsRefused) {
    struct Case {
        std::string_view locale;
        std::string_view codeset;
        bool refused;
    };
    // clang-format off
    const Case cases[] = {
        {"C.UTF-8",          "UTF-8",          false},
        {"en_GB.UTF-8",      "UTF-8",          false},
        {"C",                "ANSI_X3.4-1968", false},  // containers, SSH: UTF-8 is written anyway
        {"POSIX",            "ANSI_X3.4-1968", false},
        {"",                 "",               false},  // no locale could be set
        {"de_DE.ISO-8859-1", "ISO-8859-1",     true},
        {"ru_RU.KOI8-R",     "KOI8-R",         true},
    };
    // clang-format on
    for (const Case& test : cases) {
        const std::string refusal = locale_refusal(test.locale, test.codeset);
        // An empty string means accepted, so refusal is checked through emptiness alone.
        EXPECT_EQ(!refusal.empty(), test.refused) << test.locale;
        if (test.refused) {
            // The message is built from the codeset, so a refused row's codeset must appear in it.
            EXPECT_NE(refusal.find(test.codeset), std::string::npos) << refusal;
        }
    }
}

}  // namespace
}  // namespace trevalo
