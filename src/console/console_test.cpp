// The console model: printing and wrap, scrolling, clearing, modes, line input, waits and reports.
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/headless_frontend.hpp"
#include "console/text_screen.hpp"
#include "support/screen_text.hpp"

namespace trevalo {
namespace {

// Builds a console over a headless front end, so keys are scripted and waits move a virtual clock.
// keyboard is declared before console because members are built in declaration order and the
// console keeps a reference to it.
class ConsoleTest : public ::testing::Test {
protected:
    HeadlessFrontend keyboard;
    Console console{keyboard};

    // row gives the whole 80-cell row, so a blank row compares equal to 80 spaces, while trimmed
    // drops only trailing blanks (the leading space of " Choose >> 4.5" stays).
    std::string row(int number) const { return console.text_screen().row_text(number); }
    std::string trimmed(int number) const {
        return testing::trimmed_row(console.text_screen(), number);
    }
    const Cell& cell(int row_number, int column) const {
        return console.text_screen().at(row_number, column);
    }
};

// The 80 characters fill row 1 and leave the cursor pending at column 81; the line end then moves
// to row 2, column 1, without adding a blank row.
TEST_F(ConsoleTest, EightyCharactersAndALineEndTakeOneRow) {
    console.print_line(std::string(80, 'a'));
    EXPECT_EQ(console.cursor_row(), 2);
    EXPECT_EQ(console.cursor_column(), 1);
    console.print("b");
    EXPECT_EQ(trimmed(2), "b");
}

// After 80 characters the model keeps the cursor at column 81 of row 1, and the view clamps it to
// 80. The next character wraps to row 2, column 1, and leaves the cursor in column 2.
TEST_F(ConsoleTest, TheEightyFirstCharacterGoesToColumnOneOfTheNextRow) {
    console.print(std::string(80, 'a'));
    EXPECT_EQ(console.cursor_row(), 1);
    EXPECT_EQ(console.cursor_column(), 81);
    EXPECT_EQ(console.view().cursor_column, 80);
    console.print("b");
    EXPECT_EQ(trimmed(2), "b");
    EXPECT_EQ(console.cursor_column(), 2);
}

TEST_F(ConsoleTest, ALineEndInRow24ScrollsTheWindowAndLeavesRow25) {
    console.set_colours(ColourPair{14, 4});
    for (int line = 1; line <= 24; ++line) {
        console.print_line("line " + std::to_string(line));
    }
    EXPECT_EQ(console.cursor_row(), 24);
    EXPECT_EQ(trimmed(1), "line 2");
    EXPECT_EQ(trimmed(23), "line 24");
    EXPECT_EQ(trimmed(24), "");
    EXPECT_EQ(cell(24, 1), (Cell{' ', 14, 4}));
    EXPECT_EQ(cell(25, 1), (Cell{' ', 7, 0}));
}

// The background 9 given to clear_window is stored as 1 (9 & 7). Row 25's 'X' in 2 on 5 survives
// both the scroll and the clear.
TEST(TextScreen, ScrollingAndClearingNeverTouchRow25) {
    TextScreen screen;
    screen.put(25, 3, 'X', ColourPair{2, 5});
    screen.scroll_window(ColourPair{1, 1});
    screen.clear_window(ColourPair{15, 9});
    EXPECT_EQ(screen.at(25, 3), (Cell{'X', 2, 5}));
    EXPECT_EQ(screen.at(24, 80), (Cell{' ', 15, 1}));
}

// Every cell of rows 1 to 24 reads 15 on 1, the stored form of a background of 9. The cursor
// returns to 1,1, and row 25 stays 7 on 0.
TEST_F(ConsoleTest, ClearingIn15On9PaintsRows1To24BlueWithBrightWhite) {
    console.print("text");
    console.set_colours(quotation_colours);
    console.clear_screen();
    for (int row_number = 1; row_number <= 24; ++row_number) {
        EXPECT_EQ(cell(row_number, 1), (Cell{' ', 15, 1}));
        EXPECT_EQ(cell(row_number, 80), (Cell{' ', 15, 1}));
    }
    EXPECT_EQ(cell(25, 1), (Cell{' ', 7, 0}));
    EXPECT_EQ(console.cursor_row(), 1);
    EXPECT_EQ(console.cursor_column(), 1);
}

// Background 15 is kept as 15 & 7 = 7, while foreground 12 is stored whole.
TEST_F(ConsoleTest, BackgroundsShowTheirLowThreeBitsForeverNonBlinking) {
    console.set_colours(ColourPair{12, 15});
    console.print("x");
    EXPECT_EQ(cell(1, 1), (Cell{'x', 12, 7}));
}

// The cursor stays at column 5, just after the four printed characters, which shows nothing was
// cleared or homed.
TEST_F(ConsoleTest, SelectingTheActiveModeChangesNothing) {
    console.set_colours(quotation_colours);
    console.print("kept");
    console.select_mode(DisplayMode::Text);
    EXPECT_EQ(trimmed(1), "kept");
    EXPECT_EQ(console.colours(), quotation_colours);
    EXPECT_EQ(console.cursor_column(), 5);
}

// Switching to Vga12h resets the palette. Selecting Vga12h again keeps the plotted pixel, and
// going back to Text clears the screen, homes the cursor and restores the plain colours.
TEST_F(ConsoleTest, SelectingAnotherModeClearsAndResetsTheTextColours) {
    console.set_colours(quotation_colours);
    console.print("gone");
    console.select_mode(DisplayMode::Vga12h);
    EXPECT_EQ(console.vga_screen().width(), 640);
    EXPECT_EQ(console.vga_screen().palette(1), (Rgb6{0, 0, 42}));
    console.vga_screen().plot(3, 3, 9);
    console.select_mode(DisplayMode::Vga12h);
    EXPECT_EQ(console.vga_screen().pixel(3, 3), 9) << "the active mode is kept";
    console.select_mode(DisplayMode::Text);
    EXPECT_EQ(console.colours(), plain_colours);
    EXPECT_EQ(trimmed(1), "");
    EXPECT_EQ(cell(25, 80), (Cell{' ', 7, 0}));
    EXPECT_EQ(console.cursor_row(), 1);
}

// Each UTF-8 character becomes one cell. row_text converts back, so three cells yield the 8 source
// bytes (3 + 3 + 2).
TEST_F(ConsoleTest, PrintsCodePage437Glyphs) {
    console.print("╔═é");
    EXPECT_EQ(cell(1, 1).glyph, 0xC9);
    EXPECT_EQ(cell(1, 2).glyph, 0xCD);
    EXPECT_EQ(cell(1, 3).glyph, 130);
    EXPECT_EQ(row(1).substr(0, 8), "╔═é");
}

// The prompt " Choose >> " is 11 cells long, so the echoed '4' lands in column 12. It is drawn in
// prompt_colours (7 on 1), and Enter moves the cursor to row 2.
TEST_F(ConsoleTest, ReadNumberEchoesInTheCurrentColoursAndReturnsTheValue) {
    console.set_colours(prompt_colours);
    keyboard.type("4.5\n");
    const auto value = console.read_number(" Choose >> ");
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(value.value(), 4.5F);
    EXPECT_EQ(trimmed(1), " Choose >> 4.5");
    EXPECT_EQ(cell(1, 12), (Cell{'4', 7, 1}));
    EXPECT_EQ(console.cursor_row(), 2);
}

// A bare Enter yields 0 with no "Redo from start", and row 2 stays empty.
TEST_F(ConsoleTest, AnEmptyLineReadsAsZeroAtOnce) {
    keyboard.type("\n");
    const auto value = console.read_number(">");
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(value.value(), 0.0F);
    EXPECT_EQ(trimmed(2), "");
    EXPECT_EQ(console.cursor_row(), 2);
}

// The three rejected answers are not a number, two items, and a comma. Each case gets a fresh
// console so that row numbers start at 1. The expected layout is the echo on row 1, a blank row 2,
// the message on row 3, and the prompt again on row 4 in the same colours.
TEST_F(ConsoleTest, ARejectedAnswerShowsAnEmptyRowRedoFromStartAndTheSamePrompt) {
    for (const char* rejected : {"abc", "7 8", "1,2"}) {
        SCOPED_TRACE(rejected);
        HeadlessFrontend frontend;
        Console fresh(frontend);
        fresh.set_colours(prompt_colours);
        frontend.type(std::string(rejected) + "\n3\n");
        const auto value = fresh.read_number("> ");
        ASSERT_TRUE(value.ok());
        EXPECT_EQ(value.value(), 3.0F);
        EXPECT_EQ(fresh.text_screen().row_text(1).substr(0, 2 + std::string(rejected).size()),
                  std::string("> ") + rejected);
        EXPECT_EQ(fresh.text_screen().row_text(2), std::string(80, ' '));
        EXPECT_EQ(fresh.text_screen().row_text(3).substr(0, 15), "Redo from start");
        EXPECT_EQ(fresh.text_screen().row_text(4).substr(0, 3), "> 3");
        EXPECT_EQ(fresh.text_screen().at(4, 1).background, 1) << "same colours as before";
    }
}

// 1e39 is beyond the single-precision range of about 3.4e38. So "Overflow" takes row 3, ahead of
// "Redo from start" on row 4.
TEST_F(ConsoleTest, AnOverflowShowsOverflowThenRedoFromStart) {
    keyboard.type("1e39\n2\n");
    const auto value = console.read_number("> ");
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(value.value(), 2.0F);
    EXPECT_EQ(trimmed(1), "> 1e39");
    EXPECT_EQ(trimmed(2), "");
    EXPECT_EQ(trimmed(3), "Overflow");
    EXPECT_EQ(trimmed(4), "Redo from start");
    EXPECT_EQ(trimmed(5), "> 2");
}

// Blanks on both sides of the answer are removed, and the letters keep their case.
TEST_F(ConsoleTest, ReadTextKeepsCaseAndDropsSurroundingBlanks) {
    keyboard.type("  Jg52  \n");
    const auto text = console.read_text("? ");
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text.value(), "Jg52");
}

// Tab is a character key like any other: it stays in the answer, behind the trailing spaces that
// go, and its echo takes one cell (so Backspace and Esc stay in step with the screen).
TEST_F(ConsoleTest, ReadTextKeepsATrailingTabTypedAtThePromptAndEchoesItAsOneBlank) {
    // The trailing space is dropped and the tab kept. The tab and the space each echo as one
    // blank, giving the six cells "? 19  ".
    keyboard.type("19\t \n");
    const auto text = console.read_text("? ");
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text.value(), "19\t");
    EXPECT_EQ(row(1).substr(0, 6), "? 19  ");
    EXPECT_EQ(console.cursor_row(), 2);
}

// The comma makes "19,x" a refusal. The quoted answer that follows keeps its inner and outer
// blanks.
TEST_F(ConsoleTest, ReadTextWithACommaAsksAgain) {
    keyboard.type("19,x\n\"  a  \"\n");
    const auto text = console.read_text("? ");
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text.value(), "  a  ");
    EXPECT_EQ(trimmed(3), "Redo from start");
}

// "12" becomes "1" after Backspace, then "1xyz". Esc erases the whole line, "7" is typed, and the
// Other key adds nothing, leaving "7".
TEST_F(ConsoleTest, BackspaceAndEscapeEditTheEchoedLine) {
    keyboard.type("12");
    keyboard.press(backspace_key);
    keyboard.type("xyz");
    keyboard.press(escape_key);
    keyboard.type("7");
    keyboard.press(other_key);  // an arrow key inserts nothing
    keyboard.type("\n");
    const auto value = console.read_number("> ");
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(value.value(), 7.0F);
    EXPECT_EQ(trimmed(1), "> 7");
}

// The 78 dots plus "> " fill columns 79 and 80, so the echo of "abc" starts in row 2. Two
// Backspaces leave only "a" there and in the answer.
TEST_F(ConsoleTest, BackspaceWorksAcrossTheRowBoundary) {
    console.print(std::string(78, '.'));
    keyboard.type("abc");
    keyboard.press(backspace_key);
    keyboard.press(backspace_key);
    keyboard.type("\n");
    const auto text = console.read_text("> ");
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text.value(), "a");
    EXPECT_EQ(row(1).substr(78), "> ");
    EXPECT_EQ(trimmed(2), "a");
}

// The ticks are 18n + (2n + 5) / 10 in integer division, for example n = 3 gives 54 + 1 = 55 and n
// = 10 gives 180 + 2 = 182. Each case gets a fresh front end because its clock must start at 0.
TEST_F(ConsoleTest, TimedWaitsCountTheirTicks) {
    // clang-format off
    struct Case { int seconds; Ticks ticks; };
    constexpr Case cases[] = {{1, 18}, {2, 36}, {3, 55}, {4, 73}, {5, 91}, {10, 182}};
    // clang-format on
    for (const Case& test : cases) {
        SCOPED_TRACE(test.seconds);
        HeadlessFrontend frontend;
        Console fresh(frontend);
        ASSERT_TRUE(fresh.wait(test.seconds).ok());
        EXPECT_EQ(frontend.now(), test.ticks);
    }
}

// The key comes at tick 10, before the 2-second deadline of 36, so the wait ends at 10. The key
// stays buffered and becomes the "3" of the next answer.
TEST_F(ConsoleTest, AKeyEndsAWaitAndStaysBufferedForTheNextPrompt) {
    keyboard.press(character_key('3'), 10);
    ASSERT_TRUE(console.wait(2).ok());
    EXPECT_EQ(keyboard.now(), 10);
    ASSERT_EQ(console.keyboard_buffer().size(), 1U);
    keyboard.type("\n");
    const auto value = console.read_number("> ");
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(value.value(), 3.0F);
    EXPECT_EQ(trimmed(1), "> 3");
}

// wait(0) has no deadline, so the unscheduled 'x' ends it at once and remains first in the buffer.
TEST_F(ConsoleTest, AWaitForAKeyEndsAtAnyKey) {
    keyboard.type("x");
    ASSERT_TRUE(console.wait(0).ok());
    EXPECT_EQ(console.keyboard_buffer().front(), character_key('x'));
}

// The Other key ends the wait at tick 5, but enters_buffer is false for it, so the buffer stays
// empty.
TEST_F(ConsoleTest, AKeyWithoutACharacterEndsAWaitAndLeavesNothing) {
    keyboard.press(other_key, 5);
    ASSERT_TRUE(console.wait(3).ok());
    EXPECT_EQ(keyboard.now(), 5);
    EXPECT_TRUE(console.keyboard_buffer().empty());
}

// A key due at tick 0 is already typed when the wait starts. The wait still runs all 36 ticks, and
// the key is kept for later.
TEST_F(ConsoleTest, KeysTypedBeforeAWaitDoNotShortenIt) {
    keyboard.press(character_key('a'), 0);
    ASSERT_TRUE(console.wait(2).ok());
    EXPECT_EQ(keyboard.now(), 36);
    ASSERT_EQ(console.keyboard_buffer().size(), 1U);
    EXPECT_EQ(console.keyboard_buffer().front(), character_key('a'));
}

// Enter, buffered by the wait, answers the prompt as an empty line, which reads as 0. No scripted
// key is left.
TEST_F(ConsoleTest, EnterDuringAWaitAnswersTheNextPromptWithZero) {
    keyboard.press(enter_key, 4);
    ASSERT_TRUE(console.wait(0).ok());
    const auto value = console.read_number("> ");
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(value.value(), 0.0F);
    EXPECT_EQ(keyboard.keys_left(), 0U);
}

// With an empty script and no deadline, the headless front end reports Closed, and wait turns that
// into a Stop of kind InputClosed.
TEST_F(ConsoleTest, AWaitForAKeyEndsTheRunWhenTheKeyboardIsGone) {
    const Status status = console.wait(0);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.stop().kind, StopKind::InputClosed);
}

// The Break after "12" stops the prompt, so "34" and Enter are never echoed.
TEST_F(ConsoleTest, BreakAtAPromptEmptiesTheBufferAndStops) {
    keyboard.type("12");
    keyboard.press(break_key);
    keyboard.type("34\n");
    const auto value = console.read_number("> ");
    ASSERT_FALSE(value.ok());
    EXPECT_EQ(value.stop().kind, StopKind::Break);
    EXPECT_EQ(trimmed(1), "> 12");
}

// The Break at tick 7 ends the wait, whose deadline is 73, without failing it. The Stop comes from
// the following prompt.
TEST_F(ConsoleTest, BreakDuringAWaitEndsItAndTakesEffectAtTheNextPrompt) {
    keyboard.press(break_key, 7);
    ASSERT_TRUE(console.wait(4).ok());
    EXPECT_EQ(keyboard.now(), 7);
    const auto value = console.read_number("> ");
    ASSERT_FALSE(value.ok());
    EXPECT_EQ(value.stop().kind, StopKind::Break);
}

// The unscheduled 'x' reaches the console only when the report blocks for a key. It ends the
// report, leaving both the script and the buffer empty. "*Break*" follows "> 12" on the same row.
TEST_F(ConsoleTest, TheBreakReportWaitsForAFreshKey) {
    console.print("> 12");
    keyboard.type("x");
    console.print_break_report();
    EXPECT_EQ(trimmed(1), "> 12*Break*");
    EXPECT_EQ(trimmed(2), "Hit any key to return to system");
    EXPECT_EQ(console.cursor_row(), 3);
    EXPECT_EQ(keyboard.keys_left(), 0U);
    EXPECT_TRUE(console.keyboard_buffer().empty());
}

// The cursor was mid-row after "work", so the report starts on row 2. Each address half is shown
// as four upper-case hex digits, and the 'k' is used up as the closing key.
TEST_F(ConsoleTest, TheFatalReportShowsMessageModuleAndAddressOnOneRow) {
    console.print("work");
    keyboard.type("k");
    console.print_fatal_report(FatalError::PathNotFound, FatalLocation{0x1100, 0xFD4A});
    EXPECT_EQ(trimmed(1), "work");
    EXPECT_EQ(trimmed(2), "Path not found in module TREVALO8 at address 1100:FD4A");
    EXPECT_EQ(trimmed(3), "");
    EXPECT_EQ(trimmed(4), "Hit any key to return to system");
    EXPECT_EQ(console.cursor_row(), 5);
    EXPECT_EQ(keyboard.keys_left(), 0U);
}

// The address 1000:0001 shows that each half is padded to four digits after every message.
TEST(FatalReportLine, NamesEveryMessage) {
    // clang-format off
    struct Case { FatalError error; const char* line; };
    constexpr Case cases[] = {
        {FatalError::IllegalFunctionCall, "Illegal function call in module TREVALO8 at address 1000:0001"},
        {FatalError::OutOfMemory,         "Out of memory in module TREVALO8 at address 1000:0001"},
        {FatalError::PathNotFound,        "Path not found in module TREVALO8 at address 1000:0001"},
        {FatalError::PathFileAccessError, "Path/File access error in module TREVALO8 at address 1000:0001"},
        {FatalError::TooManyFiles,        "Too many files in module TREVALO8 at address 1000:0001"},
        {FatalError::FileNotFound,        "File not found in module TREVALO8 at address 1000:0001"},
    };
    // clang-format on
    for (const Case& test : cases) {
        EXPECT_EQ(fatal_report_line(test.error, FatalLocation{0x1000, 0x0001}), test.line);
    }
}

}  // namespace
}  // namespace trevalo
