// Captured program output printed on the screen model at the cursor in the current colours.
#include "shell/program_output.hpp"

#include <gtest/gtest.h>

#include "console/headless_frontend.hpp"
#include "support/screen_text.hpp"

namespace trevalo {
namespace {

class ProgramOutputTest : public ::testing::Test {
protected:
    std::string row(int number) const {
        return testing::trimmed_row(console.text_screen(), number);
    }
    HeadlessFrontend keyboard;
    Console console{keyboard};
};

TEST_F(ProgramOutputTest, LineEndsCarriageReturnsAndTabsMoveTheCursorAsOnAConsole) {
    console.print("> ");
    print_program_output(console, "one\r\ntwo\nxx\rY\n\tT\r\n");
    EXPECT_EQ(row(1), "> one");
    EXPECT_EQ(row(2), "two");
    EXPECT_EQ(row(3), "Yx");
    EXPECT_EQ(row(4), "        T");
    EXPECT_EQ(console.cursor_row(), 5);
    EXPECT_EQ(console.cursor_column(), 1);
}

TEST_F(ProgramOutputTest, ShowsCharactersAsGlyphsAndDropsOtherControls) {
    print_program_output(console, "caf\xC3\xA9 \xE2\x95\x90 \x07\x1b[1mx \xE2\x82\xAC \xFF");
    // "é" and "═" have glyphs; the bell and escape vanish; "€" and a stray byte show as "?".
    EXPECT_EQ(row(1), "café ═ [1mx ? ?");
    EXPECT_EQ(console.text_screen().at(1, 4).glyph, 0x82);
}

TEST_F(ProgramOutputTest, PrintsInTheCurrentColoursSoBlackOnBlackStaysHidden) {
    console.set_colours(hidden_colours);
    print_program_output(console, "File not found\n");
    EXPECT_EQ(console.text_screen().at(1, 1), (Cell{'F', 0, 0}));
    console.set_colours(plain_colours);
    print_program_output(console, "ok");
    EXPECT_EQ(console.text_screen().at(2, 1), (Cell{'o', 7, 0}));
}

TEST_F(ProgramOutputTest, ScrollsTheTextWindowLikePrinting) {
    std::string output;
    for (int line = 1; line <= 30; ++line) {
        output += "line " + std::to_string(line) + "\n";
    }
    print_program_output(console, output);
    EXPECT_EQ(row(23), "line 30");
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(row(25), "");  // row 25 is never printed on
}

}  // namespace
}  // namespace trevalo
