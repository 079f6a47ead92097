// The squadron catalogue: header and history pages of every code, their fallbacks, the note blocks.
#include "squadron/catalogue.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "console/headless_frontend.hpp"

namespace trevalo {
namespace {

constexpr std::string_view top_border_text =
    "   ╔══════════════════════════════════════════════════════════════════════╗";
constexpr std::string_view bottom_border_text =
    "   ╚══════════════════════════════════════════════════════════════════════╝";
constexpr std::string_view blank_framed_text =
    "   ║                                                                      ║";
// Cells hold code-page characters, so glyph checks compare against this number rather than the
// UTF-8 text of the border strings.
constexpr std::uint8_t bar_glyph = 186;  // "║"

// "   ║ " + text + spaces + "║": a framed line with one space of margin, 75 characters.
std::string framed_row(std::string_view text) {
    std::string row = "   ║ ";
    row += text;
    // Worked: "Squad   : No.19 Squadron 11 Group RAF Fighter Command" is 53 columns, so 69 − 53 =
    // 16 spaces are added, giving 5 + 53 + 16 + 1 = 75 characters.
    row += std::string(69 - display_width(text), ' ');
    row += "║";
    return row;
}

class CatalogueTest : public ::testing::Test {
protected:
    // The keyboard is declared before the console, so it is constructed first. The console is
    // built on it, and the keys a test presses reach the page's wait through it.
    HeadlessFrontend keyboard;
    Console console{keyboard};

    // The 75 columns of the box on a row (UTF-8); the five columns after it are checked apart.
    std::string box_row(int number) const {
        // row_text returns UTF-8, where "║", "═" and "é" take more than one byte each, so the cut
        // is counted in characters.
        const std::string text = console.text_screen().row_text(number);
        // Every box glyph outside ASCII takes more than one byte; cut after 75 characters.
        std::size_t index = 0;
        // Each decode_utf8 call moves index past one character. After 75 calls, index is the byte
        // length of the box part.
        for (int column = 0; column < 75; ++column) {
            decode_utf8(text, index);
        }
        return text.substr(0, index);
    }
    std::string row(int number) const { return console.text_screen().row_text(number); }
    // Rows and columns count from 1, as the checks of columns 1 to 80 and rows 1 to 24 show.
    const Cell& cell(int row_number, int column) const {
        return console.text_screen().at(row_number, column);
    }
    // Columns 76 to 80 of the row are blanks in the colours of the clearing.
    void expect_outside_the_box(int row_number, ColourPair cleared) const {
        for (int column = 76; column <= 80; ++column) {
            EXPECT_EQ(cell(row_number, column), blank_cell(cleared))
                << "row " << row_number << " column " << column;
        }
    }
};

TEST_F(CatalogueTest, TheNo19HeaderPageExactly) {
    draw_squadron_header_page(console, "19");
    // Whole rows of 80 characters: the box takes columns 1 to 75, and row 6 is still blank.
    const std::vector<std::string> expected = {
        "   ╔══════════════════════════════════════════════════════════════════════╗     ",
        "   ║ Squad   : No.19 Squadron 11 Group RAF Fighter Command                ║     ",
        "   ║ Aircraft: Vickers Supermarine Spitfire Mk Ia                         ║     ",
        "   ║ Bases   : 26th May - 4th June Hornchurch                             ║     ",
        "   ║                                                                      ║     ",
        "                                                                                ",
    };
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(row(static_cast<int>(index) + 1), expected[index]) << "row " << index + 1;
    }
    // The box stays open for the caller's lines.
    EXPECT_EQ(console.cursor_row(), 6);
    EXPECT_EQ(console.cursor_column(), 1);
    EXPECT_EQ(console.colours(), frame_colours);
}

TEST_F(CatalogueTest, LongestShortestAndAccentedSquadLines) {
    struct Case {
        std::string_view code;
        int row;
        std::string_view line;
    };
    // clang-format off
    const Case cases[] = {
        {"103", 2, "   ║ Squad   : No.103 Squadron 75 Wing Advanced Air Striking Force RAF    ║"},
        {"103", 4, "   ║ Bases   : 26th May-2nd June Rheges,3rd June Ouzouer, 4th June Echimes║"},
        {"AB1", 2, "   ║ Squad   : Escadrille AB1 Aéronautique Navale                         ║"},
        {"II8", 2, "   ║ Squad   : GC II/8 Groupement de Chasse 25 ZOAN Armée de l'Air        ║"},
        {"1",   2, "   ║ Squad   : No.1 Squadron 67 Wing Advanced Air Striking Force RAF      ║"},
        {"1",   4, "   ║ Bases   : 26th May - 2nd June Anglure, 3rd-4th May Chateaudun        ║"},
        {"STG2", 2, "   ║ Squad   : III./StG2 VIII Fleigercorps Luftflotte 2 Luftwaffe         ║"},
        {"801", 4, "   ║ Bases   : 26th May - 4rd June Bircham Newton                         ║"},
    };
    // clang-format on
    for (const Case& test : cases) {
        draw_squadron_header_page(console, test.code);
        EXPECT_EQ(box_row(test.row), test.line) << test.code;
    }
    // "é" is the code page's character 130.
    draw_squadron_header_page(console, "AB1");
    // Counting from column 16: "Escadrille" takes 16 to 25, "AB1" 27 to 29 and "A" 31. So "é" is
    // at column 32, stored as one cell.
    EXPECT_EQ(cell(2, 32).glyph, 130);
}

TEST_F(CatalogueTest, EveryCodesHeaderLinesFillTheBoxWithOnlyTheSquadTextBright) {
    // The loops below rely on exactly twenty rows, so a row added or removed fails here first.
    ASSERT_EQ(squadron_catalogue().size(), 20U);
    for (const Squadron& entry : squadron_catalogue()) {
        SCOPED_TRACE(std::string(entry.code()));
        // Reset each round so that the clearing colours checked right of the box are known.
        console.set_colours(plain_colours);
        draw_squadron_header_page(console, entry.code());

        EXPECT_EQ(box_row(1), top_border_text);
        EXPECT_EQ(box_row(2), framed_row("Squad   : " + std::string(entry.squad)));
        EXPECT_EQ(box_row(3), framed_row("Aircraft: " + std::string(entry.aircraft)));
        EXPECT_EQ(box_row(4), framed_row("Bases   : " + std::string(entry.bases)));
        EXPECT_EQ(box_row(5), blank_framed_text);
        // For No.19 the squad text is 43 wide, so squad_end is 59. Columns 6 to 58, label and
        // text, must be bright; the margin at column 5 is not.
        const int squad_end = 16 + static_cast<int>(display_width(entry.squad));  // one past
        for (int row_number = 1; row_number <= 5; ++row_number) {
            // Column 75 holds the corner on the top row and the bar on the four rows below it.
            EXPECT_EQ(cell(row_number, 75).glyph, row_number == 1 ? 187 : bar_glyph);
            for (int column = 1; column <= 75; ++column) {
                const bool bright = row_number == 2 && column >= 6 && column < squad_end;
                // Outside that bright span, every cell in the box is 0 on 7.
                EXPECT_EQ(cell(row_number, column).foreground, bright ? 15 : 0)
                    << "row " << row_number << " column " << column;
                EXPECT_EQ(cell(row_number, column).background, 7)
                    << "row " << row_number << " column " << column;
            }
            expect_outside_the_box(row_number, plain_colours);
        }
        // Row 6 is untouched because the header page prints nothing after its blank framed line.
        EXPECT_EQ(row(6), std::string(80, ' '));
        EXPECT_EQ(console.cursor_row(), 6);
        EXPECT_EQ(console.colours(), frame_colours);
    }
}

TEST_F(CatalogueTest, UnknownCodesShowNo19) {
    // Codes are whole texts compared with letter case: none of these is one.
    for (const std::string_view code : {"jg52", "", "2", "19 ", "Jg52", "STG"}) {
        SCOPED_TRACE(std::string(code));
        draw_squadron_header_page(console, code);
        EXPECT_EQ(box_row(2),
                  "   ║ Squad   : No.19 Squadron 11 Group RAF Fighter Command                ║");
        EXPECT_EQ(find_squadron(code).code(), "19");
    }
}

// A code given on the command line: letters in any case, spelt as the catalogue spells it after.
TEST(CatalogueCodesTest, AUnitIsFoundByItsCodeInAnyLetterCase) {
    // Each pair is the given text and the catalogue's spelling that must come back.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"19", "19"},     {"1", "1"},     {"ii8", "II8"},   {"Ab1", "AB1"},
        {"jg52", "JG52"}, {"JG2", "JG2"}, {"stg2", "STG2"}, {"zg1", "ZG1"},
    };
    for (const auto& [given, code] : cases) {
        const Squadron* unit = find_unit_by_code(given);
        ASSERT_NE(unit, nullptr) << given;
        EXPECT_EQ(unit->code(), code);
    }
    // The menu's numbers, markers and folders are not codes.
    for (const std::string_view given :
         {"", "12", "GC8ii", "gc8ii", "19Sqn", "JG5", "JG52 ", "STG"}) {
        EXPECT_EQ(find_unit_by_code(given), nullptr) << given;
    }
    EXPECT_EQ(unit_title(*find_unit_by_code("1")), "No.1 Squadron Hurricane mkI");
    EXPECT_EQ(unit_title(*find_unit_by_code("ZG52")), "I./ZG52 Bf110C-2");  // double space gone
    EXPECT_EQ(unit_title(*find_unit_by_code("AB1")), "Esc AB1 Vought V-156");
}

TEST_F(CatalogueTest, TheThreeDestroyerUnitsShareAnAircraftLine) {
    // All three codes must print the same aircraft text on row 3.
    for (const std::string_view code : {"ZG26", "ZG52", "ZG1"}) {
        draw_squadron_header_page(console, code);
        EXPECT_EQ(box_row(3),
                  "   ║ Aircraft: Messerschmidt Bf 110C-1                                    ║")
            << code;
    }
}

TEST_F(CatalogueTest, TheHeaderPageClearsInTheColoursInForce) {
    // The leftover text shows that the page clears the screen. The 15 on 9 pair shows that the
    // clearing uses the colours in force at the call.
    console.print_line("left over");
    console.set_colours(ColourPair{15, 9});
    draw_squadron_header_page(console, "JG3");
    for (int row_number = 1; row_number <= 5; ++row_number) {
        expect_outside_the_box(row_number, ColourPair{15, 9});
    }
    // Rows 6 to 24 lie below the header and are touched only by the clearing.
    for (int row_number = 6; row_number <= 24; ++row_number) {
        EXPECT_EQ(cell(row_number, 1), blank_cell(ColourPair{15, 9})) << row_number;
    }
}

TEST_F(CatalogueTest, TheHistoryPageShowsTwelveFramedLinesAndTheContinuePrompt) {
    for (const Squadron& entry : squadron_catalogue()) {
        SCOPED_TRACE(std::string(entry.code()));
        // A key is pressed first so the page's wait returns. Without it the wait ends the run, as
        // TheHistoryPageWaitsForAKey shows.
        keyboard.press(character_key('5'));
        ASSERT_TRUE(show_squadron_history_page(console, entry.history_group, entry.code()).ok());

        EXPECT_EQ(box_row(2), framed_row("Squad   : " + std::string(entry.squad)));
        for (int line = 0; line < 12; ++line) {
            // History line i lands on row 6 + i. The twelve lines take rows 6 to 17, the bottom
            // border takes row 18 and the prompt row 19.
            const int row_number = 6 + line;
            EXPECT_EQ(box_row(row_number),
                      framed_row(entry.history[static_cast<std::size_t>(line)]))
                << "row " << row_number;
            EXPECT_EQ(cell(row_number, 75).glyph, bar_glyph);
            for (int column = 1; column <= 75; ++column) {
                EXPECT_EQ(cell(row_number, column).foreground, 0) << row_number << ":" << column;
                EXPECT_EQ(cell(row_number, column).background, 7) << row_number << ":" << column;
            }
        }
        EXPECT_EQ(box_row(18), bottom_border_text);
        // The 30-character prompt plus 50 blanks makes the 80-column row.
        EXPECT_EQ(row(19), " Press any key to continue... " + std::string(50, ' '));
        for (int column = 1; column <= 30; ++column) {
            // The prompt is 7 on 1 across its 30 columns. From column 31 the row keeps the
            // clearing's plain blanks.
            EXPECT_EQ(cell(19, column).foreground, 7) << column;
            EXPECT_EQ(cell(19, column).background, 1) << column;
        }
        EXPECT_EQ(cell(19, 31), blank_cell(plain_colours));
        // After print_line the cursor sits on row 20, and the page has restored plain_colours.
        EXPECT_EQ(console.cursor_row(), 20);
        EXPECT_EQ(console.colours(), plain_colours);
        // The key that ended the wait is left for the next prompt.
        ASSERT_EQ(console.keyboard_buffer().size(), 1U);
        EXPECT_EQ(console.keyboard_buffer().front(), character_key('5'));
        (void)console.read_text("");
    }
}

TEST_F(CatalogueTest, HistoryLinesAreTheirUnitsOwn) {
    std::set<std::string_view> first_lines;
    for (const Squadron& entry : squadron_catalogue()) {
        std::size_t written = 0;
        for (const std::string_view line : entry.history) {
            EXPECT_LE(display_width(line), history_line_width) << entry.code();
            // Empty lines are paragraph breaks, and at least eight lines must carry text.
            written += line.empty() ? 0 : 1;
        }
        EXPECT_GE(written, 8U) << entry.code();
        first_lines.insert(entry.history.front());
    }
    // Twenty distinct first lines mean that no two rows share a history.
    EXPECT_EQ(first_lines.size(), 20U);
}

TEST_F(CatalogueTest, AHistoryPageOutsideItsGroupShowsTheGroupsFirstCode) {
    struct Case {
        int group;
        std::string_view code;
        std::string_view shown;
    };
    // Each case gives the group, the code and the row expected. That is the code's own row when
    // the group holds it, else the group's first: 19, 801, II8 and JG52 for groups 1 to 4. "ab1"
    // in group 3 gives II8 because codes compare with case.
    const Case cases[] = {
        {1, "19", "19"},   {1, "1", "1"},     {1, "220", "220"},   {1, "801", "19"},
        {1, "jg52", "19"}, {2, "37", "37"},   {2, "103", "103"},   {2, "19", "801"},
        {2, "", "801"},    {3, "AB1", "AB1"}, {3, "ab1", "II8"},   {3, "1", "II8"},
        {4, "19", "JG52"}, {4, "JG2", "JG2"}, {4, "STG2", "STG2"}, {4, "II8", "JG52"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.group) + " " + std::string(test.code));
        const Squadron& shown = find_squadron(test.shown);
        ASSERT_EQ(shown.code(), test.shown);
        EXPECT_EQ(find_in_history_group(test.group, test.code).code(), test.shown);
        // This key ends the wait without staying in the buffer, so nothing needs draining between
        // cases.
        keyboard.press(other_key);
        ASSERT_TRUE(show_squadron_history_page(console, test.group, test.code).ok());
        EXPECT_EQ(box_row(2), framed_row("Squad   : " + std::string(shown.squad)));
        // Rows 6 and 17 hold the first and last of the twelve history lines of the row shown.
        EXPECT_EQ(box_row(6), framed_row(shown.history.front()));
        EXPECT_EQ(box_row(17), framed_row(shown.history.back()));
    }
}

TEST_F(CatalogueTest, GroupFourCalledWithNo19ShowsJG52) {
    keyboard.press(other_key);
    ASSERT_TRUE(show_squadron_history_page(console, 4, "19").ok());
    // Group 4 does not hold No.19, so its first row, II./JG52, is shown instead.
    EXPECT_EQ(box_row(2),
              "   ║ Squad   : II./JG52 V Fliegercorps Luftflotte 3 Luftwaffe             ║");
    EXPECT_EQ(box_row(3),
              "   ║ Aircraft: Messerschmidt Bf 109E-1                                    ║");
    EXPECT_TRUE(console.keyboard_buffer().empty());  // Shift ends the wait and leaves nothing
}

TEST_F(CatalogueTest, TheHistoryPageWaitsForAKey) {
    // No key ever comes: the wait ends the run instead of returning.
    const Status status = show_squadron_history_page(console, 1, "17");
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.stop().kind, StopKind::InputClosed);
}

TEST_F(CatalogueTest, NoteBlocksPrintFramedLinesAtTheCursorInTheColoursInForce) {
    struct Case {
        void (*print)(Console&);
        std::vector<std::string_view> texts;  // empty: a blank framed line
    };
    const Case cases[] = {
        {print_flare_note,
         {"", "", "", "", "NOTE: the target marker flares available in the loadout are dropped",
          "using the FIRE ROCKET command", "", ""}},
        {print_flare_and_start_mode_note,
         {"NOTE: the target marker flares available in the loadout are dropped",
          "using the FIRE ROCKET command", "", "1. Start KOV in Daytime Squadron Mission Mode",
          "2. Start KOV in Nightime Squadron Mission Mode"}},
        {print_dive_siren_note,
         {"For greater immersion the Dive Siren can be activated by selecting",
          "the third (unused) gun group (Key S) and using the trigger."}},
    };
    for (const Case& test : cases) {
        for (const ColourPair colours : {frame_colours, ColourPair{14, 4}}) {
            // Each round starts from a cleared screen with one line printed, so the block begins
            // at row 2, column 1.
            console.set_colours(plain_colours);
            console.clear_screen();
            console.print_line("above");
            console.set_colours(colours);
            test.print(console);
            for (std::size_t index = 0; index < test.texts.size(); ++index) {
                const int row_number = 2 + static_cast<int>(index);
                EXPECT_EQ(box_row(row_number), framed_row(test.texts[index])) << row_number;
                // Column 40 lies inside the frame on every line, whether it has text or is blank,
                // so its foreground must be the one in force.
                EXPECT_EQ(cell(row_number, 40).foreground, colours.foreground);
                // The expectation keeps only the low three bits of the background. For 7 and 4
                // that is the value itself.
                EXPECT_EQ(cell(row_number, 75).background, colours.background & 7);
            }
            // The cursor ends at column 1 of the row after the block, and that row is left blank.
            EXPECT_EQ(console.cursor_row(), 2 + static_cast<int>(test.texts.size()));
            EXPECT_EQ(console.cursor_column(), 1);
            EXPECT_EQ(row(2 + static_cast<int>(test.texts.size())), std::string(80, ' '));
        }
    }
}

}  // namespace
}  // namespace trevalo
