// The quotations page on the headless front end: widths, margins, colours, no scrolling, the wait.
#include "intro/quotations_page.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/headless_frontend.hpp"

namespace trevalo {
namespace {

// The test's own copy of the page's three row kinds; layout below uses it to say what each screen
// row must hold.
enum class Kind { Quotation, Attribution, Spacer };

struct RowLayout {
    Kind kind;
    int leading_spaces;
    int text_length;
};

// The page's layout: the kind of each row, its margin and the length of its text.
constexpr RowLayout layout[23] = {
    {Kind::Quotation, 0, 77},    {Kind::Quotation, 3, 74},    {Kind::Attribution, 29, 22},
    {Kind::Spacer, 80, 0},       {Kind::Quotation, 18, 43},   {Kind::Attribution, 32, 16},
    {Kind::Spacer, 80, 0},       {Kind::Quotation, 14, 52},   {Kind::Attribution, 26, 28},
    {Kind::Spacer, 80, 0},       {Kind::Quotation, 32, 15},   {Kind::Attribution, 27, 25},
    {Kind::Spacer, 80, 0},       {Kind::Quotation, 7, 65},    {Kind::Attribution, 28, 24},
    {Kind::Spacer, 80, 0},       {Kind::Quotation, 2, 75},    {Kind::Quotation, 34, 14},
    {Kind::Attribution, 26, 31}, {Kind::Spacer, 80, 0},       {Kind::Quotation, 0, 80},
    {Kind::Quotation, 19, 45},   {Kind::Attribution, 28, 25},
};

// Each test starts from a finished page: SetUp runs show_quotations_page once, and the tests then
// only read the text screen, cursor, colours and keyboard buffer it left behind.
class QuotationsPageTest : public ::testing::Test {
protected:
    HeadlessFrontend keyboard;
    // Built from keyboard, so keyboard must be declared above it: members are initialised in
    // declaration order.
    Console console{keyboard};

    void SetUp() override {
        // The main flow arrives here in mode 12h, after clearing the picture.
        console.select_mode(DisplayMode::Vga12h);
        // Queued before the call so that the page's final wait has a key to end it.
        keyboard.press(character_key('3'));
        ASSERT_TRUE(show_quotations_page(console).ok());
    }
    std::string row(int number) const { return console.text_screen().row_text(number); }
    const Cell& cell(int row_number, int column) const {
        return console.text_screen().at(row_number, column);
    }
};

TEST_F(QuotationsPageTest, EveryRowHasItsMarginTextLengthAndColoursAcrossAllEightyColumns) {
    EXPECT_EQ(console.mode(), DisplayMode::Text);
    // Row number n is checked against layout[n - 1]: a spacer must be all blanks, any other row
    // must start its text exactly at its margin and span text_length characters, e.g. row 5 from
    // index 18 for 43 characters.
    for (int number = 1; number <= 23; ++number) {
        SCOPED_TRACE(number);
        const RowLayout& expected = layout[number - 1];
        const std::string text = row(number);
        ASSERT_EQ(text.size(), 80U);  // the page's texts are plain ASCII
        const std::size_t first = text.find_first_not_of(' ');
        const std::size_t last = text.find_last_not_of(' ');
        if (expected.kind == Kind::Spacer) {
            EXPECT_EQ(first, std::string::npos);
        } else {
            EXPECT_EQ(static_cast<int>(first), expected.leading_spaces);
            EXPECT_EQ(static_cast<int>(last - first + 1), expected.text_length);
        }
        // Only the foreground depends on the kind, 12 for attributions and 15 otherwise; the
        // background must be 1 in all 80 columns, the padding spaces included.
        const int foreground = expected.kind == Kind::Attribution ? 12 : 15;
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(cell(number, column).background, 1) << "column " << column;
            ASSERT_EQ(cell(number, column).foreground, foreground) << "column " << column;
        }
    }
}

TEST_F(QuotationsPageTest, QuotationsOpenWithAGraveAccentAndCloseWithAnApostrophe) {
    for (int number = 1; number <= 23; ++number) {
        const RowLayout& expected = layout[number - 1];
        if (expected.kind != Kind::Quotation) {
            continue;
        }
        SCOPED_TRACE(number);
        const std::string text = row(number);
        const bool first_line = number == 1 || layout[number - 2].kind != Kind::Quotation;
        // Row 23 is an attribution, so for any quotation row layout[number] is the next row and
        // stays inside the array.
        const bool last_line = layout[number].kind != Kind::Quotation;
        EXPECT_EQ(text[static_cast<std::size_t>(expected.leading_spaces)] == '`', first_line);
        EXPECT_EQ(
            text[static_cast<std::size_t>(expected.leading_spaces + expected.text_length - 1)] ==
                '\'',
            last_line);
    }
    for (int number : {3, 6, 9, 12, 15, 19, 23}) {
        EXPECT_EQ(row(number).find_first_of("`'"), std::string::npos) << number;
    }
    // Index 29 is row 3's margin, so the attribution's text starts right there with no mark in
    // front of it.
    EXPECT_EQ(row(3).substr(29, 9), "Diary of ");
}

// Row 21's text fills all 80 columns, so its line end must not add a blank row: row 22 still
// starts with its own 19-space margin, and after 23 printed rows the cursor waits at row 24,
// column 1.
TEST_F(QuotationsPageTest, TheFullWidthRowTakesOneRowAndNothingScrolls) {
    EXPECT_EQ(row(21).front(), '`');
    EXPECT_NE(row(21).back(), ' ');
    EXPECT_EQ(row(22).substr(0, 19), std::string(19, ' '));
    EXPECT_EQ(row(1).front(), '`');
    EXPECT_EQ(console.cursor_row(), 24);
    EXPECT_EQ(console.cursor_column(), 1);
}

// Rows 24 and 25 are never printed, so their cells stay blank in 7 on 0; after the last
// attribution the page sets the quotation colours back, leaving 15 on 9.
TEST_F(QuotationsPageTest, RowsBelowThePageStayBlackAndTheColoursStayOnBlue) {
    for (int number : {24, 25}) {
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(cell(number, column), (Cell{' ', 7, 0})) << number << ", " << column;
        }
    }
    EXPECT_EQ(console.colours(), (ColourPair{15, 9}));
}

// The wait that ends the page leaves the key pressed in SetUp where it was, so the buffer holds
// exactly that one entry.
TEST_F(QuotationsPageTest, TheKeyThatEndsTheWaitStaysInTheKeyboardBuffer) {
    ASSERT_EQ(console.keyboard_buffer().size(), 1U);
    EXPECT_EQ(console.keyboard_buffer().front(), character_key('3'));
}

}  // namespace
}  // namespace trevalo
