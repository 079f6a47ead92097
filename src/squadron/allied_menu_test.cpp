// The Allied squadron menu: its page and colours, the text answer and its refusals, the squadron
// table, and the day-or-night question, on the headless front end with a recording shell.
#include "squadron/allied_menu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/headless_frontend.hpp"
#include "support/recording_shell.hpp"
#include "support/screen_text.hpp"

namespace trevalo {
namespace {

constexpr Cell frame_cell{' ', 0, 7};

// Each test gets a fresh scripted keyboard, a console reading from it, a recording shell and a
// list of requested launches; keyboard is declared before console because members are built in
// declaration order and console is built from keyboard.
class AlliedMenuTest : public ::testing::Test {
protected:
    HeadlessFrontend keyboard;
    Console console{keyboard};
    testing::RecordingShell shell;
    // Filled by the launcher that run() passes in, one entry per launch the flow asks for; the
    // tests here expect it to stay empty.
    std::vector<LaunchVariant> launches;

    // Runs until the script runs dry, which ends the run at the next key wait.
    Status run() {
        // The launcher lambda records the variant instead of starting a game and returns a default
        // Status.
        return run_allied_squadron_menu(console, shell, [this](LaunchVariant variant) -> Status {
            launches.push_back(variant);
            return {};
        });
    }
    // Rows count from 1: the page's top border is row 1 and the prompt row 18.
    std::string trimmed(int row) const { return testing::trimmed_row(console.text_screen(), row); }
    // Returns a reference into the console's screen, so it stays valid only while the fixture's
    // console lives.
    const Cell& cell(int row, int column) const { return console.text_screen().at(row, column); }
};

// No keys are typed, so the run stops at the first key wait after the page and prompt are drawn,
// and the screen can be compared row by row.
TEST_F(AlliedMenuTest, DrawsThePageExactly) {
    EXPECT_FALSE(run().ok());  // the keyboard runs dry at the prompt
    const std::vector<std::string> expected = {
        "   ╔══════════════════════════════════════════════════════════════════════╗",
        "   ║               Squadron Missions: Allied Air Forces                   ║",
        "   ║                                                                      ║",
        "   ║  RAF 11 Group Fighter Command     RAF Bomber Command                 ║",
        "   ║  1. No.19 Squadron Spitfire mkI   7. No.110 Squadron Blenheim mkIV   ║",
        "   ║  2. No.17 Squadron Hurricane mkI  8. No.37 Squadron Wellington mkIa  ║",
        "   ║  3. No.264 Squadron Defiant mkI                                      ║",
        "   ║                                                                      ║",
        "   ║  RAF Coastal Command             RAF Advanced Air Striking Force     ║",
        "   ║  4. No.220 Squadron Hudson mkI    9. No.1 Squadron Hurricane mkI     ║",
        "   ║                                   10. No.103 Squadron Battle mkI     ║",
        "   ║                                                                      ║",
        "   ║  Royal Navy Fleet Air Arm        Armee de l'Air and Aeronavale       ║",
        "   ║  5. No.801 Squadron Skua mkII     11. GC 8/II Bloch MB152            ║",
        "   ║  6. No.825 Squadron Swordfish mkI 12. Esc AB1 Vought V-156           ║",
        "   ║                                                                      ║",
        "   ╚══════════════════════════════════════════════════════════════════════╝",
        " Choose Squadron >>",
    };
    // Index 0 is screen row 1, so the 17 page rows are followed by the prompt on row 18.
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(trimmed(static_cast<int>(index) + 1), expected[index]) << "row " << index + 1;
    }
    // The prompt " Choose Squadron >>  " is 21 columns wide and starts in column 1, so the cursor
    // waits in column 1 + 21 = 22.
    EXPECT_EQ(console.cursor_row(), 18);
    EXPECT_EQ(console.cursor_column(), 22);  // after the prompt's two trailing spaces
    // Nothing is run in the shell before an answer is accepted.
    EXPECT_TRUE(shell.calls.empty());
}

TEST_F(AlliedMenuTest, ColoursTitlesEntriesAndPrompt) {
    (void)run();
    // The title is on blue in columns 19 to 56, its blanks included.
    EXPECT_EQ(cell(2, 18), frame_cell);
    // framed_text(14, …) puts the title's leading blank in column 5 + 14 = 19; its 38 columns end
    // in column 56.
    EXPECT_EQ(cell(2, 19), (Cell{' ', 15, 1}));
    EXPECT_EQ(cell(2, 20), (Cell{'S', 15, 1}));
    EXPECT_EQ(cell(2, 56), (Cell{' ', 15, 1}));
    EXPECT_EQ(cell(2, 57), frame_cell);
    // Group titles are bright white on light grey from their columns; the gaps between stay black.
    struct Title {
        int row;
        int first_column;
        int last_column;
    };
    // Each entry is a group title's row and its first and last columns, e.g. "RAF Coastal Command"
    // is 19 columns from 39 to 39 + 19 - 1 = 57… no: from 7 to 25, and "RAF Advanced Air Striking
    // Force" is 31 columns from 39 to 69.
    const Title titles[] = {{4, 7, 34},  {4, 40, 57}, {9, 7, 25},
                            {9, 39, 69}, {13, 7, 30}, {13, 39, 67}};
    for (const Title& title : titles) {
        SCOPED_TRACE(title.row);
        // The spaces just before a title are printed in the frame colours, so the change to the
        // title colours starts exactly at the title.
        EXPECT_EQ(cell(title.row, title.first_column - 1), frame_cell);
        EXPECT_EQ(cell(title.row, title.first_column).foreground, 15);
        EXPECT_EQ(cell(title.row, title.last_column).foreground, 15);
        EXPECT_EQ(cell(title.row, title.last_column).background, 7);
        // The column just after a title is back in the frame colours, which shows the colours are
        // reset before the gap is padded.
        EXPECT_EQ(cell(title.row, title.last_column + 1), frame_cell);
    }
    // Entries are black on light grey like the frame.
    EXPECT_EQ(cell(5, 7), (Cell{'1', 0, 7}));
    // Right-hand entries start in column 40; rows 11 and 15 hold the two-digit numbers 10 and 12,
    // so their first character is '1'.
    EXPECT_EQ(cell(5, 40), (Cell{'7', 0, 7}));
    EXPECT_EQ(cell(11, 40), (Cell{'1', 0, 7}));
    EXPECT_EQ(cell(15, 40), (Cell{'1', 0, 7}));
    // Column 75, one past the content's last column 74, is the bottom border's closing column,
    // drawn in the frame colours too.
    EXPECT_EQ(cell(17, 75), (Cell{static_cast<std::uint8_t>(0xBC), 0, 7}));
    // The prompt is light grey on blue.
    EXPECT_EQ(cell(18, 2), (Cell{'C', 7, 1}));
}

// Each answer runs on its own keyboard, console and shell, so the echo, refusal and second prompt
// always land on rows 18, 19 and 20.
TEST_F(AlliedMenuTest, RefusedAnswersAskAgainInLightGreyOnBlack) {
    // Compared as texts: numbers spelled otherwise select nothing.
    for (const char* typed : {"01", "1.0", "0", "13", "", "+1", "1 2", "II8"}) {
        SCOPED_TRACE(typed);
        HeadlessFrontend frontend;
        Console fresh{frontend};
        testing::RecordingShell recorder;
        // After the typed line the script is empty, so the run ends at the second prompt's key
        // wait.
        frontend.type(std::string(typed) + "\n");
        (void)run_allied_squadron_menu(fresh, recorder, [](LaunchVariant) -> Status { return {}; });
        // The echoed row is compared trimmed, so the expected text drops trailing blanks as well;
        // for "" it is the prompt without its two trailing spaces.
        EXPECT_EQ(testing::trimmed_row(fresh.text_screen(), 18),
                  testing::without_trailing_blanks(std::string(" Choose Squadron >>  ") + typed));
        // The refusal starts in column 1, below the echoed answer, light grey on black rather than
        // the first prompt's blue.
        EXPECT_EQ(fresh.text_screen().row_text(19).substr(0, 12), "Choose 1-12 ");
        EXPECT_EQ(fresh.text_screen().at(19, 1), (Cell{'C', 7, 0}));
        // The repeated prompt also changes from the first prompt's light grey on blue to light
        // grey on black.
        EXPECT_EQ(fresh.text_screen().row_text(20).substr(0, 20), " Choose Squadron >> ");
        EXPECT_EQ(fresh.text_screen().at(20, 2), (Cell{'C', 7, 0}));
        // The page was not drawn again.
        EXPECT_EQ(fresh.text_screen().row_text(17).substr(0, 6), "   ╚");
        EXPECT_TRUE(recorder.calls.empty());
    }
}

// "1,2" is not a single text answer, so the console answers it itself: an empty row 19, its
// message on row 20 and the prompt again on row 21, one row lower than a refusal.
TEST_F(AlliedMenuTest, LinesThatAreNoTextAnswerAreRedoneByTheConsole) {
    keyboard.type("1,2\n");
    (void)run();
    EXPECT_EQ(trimmed(19), "");
    EXPECT_EQ(trimmed(20), "Redo from start");
    EXPECT_EQ(trimmed(21), " Choose Squadron >>");
}

// " 1 " and "\"1\"" choose the same squadron as "1", while find_allied_squadron refuses " 1", so
// the question strips blanks and quotes before the lookup.
TEST_F(AlliedMenuTest, EveryAnswerShowsItsSquadronsHistoryPage) {
    struct Case {
        const char* typed;
        const char* squad_row;
    };
    // clang-format off
    const Case cases[] = {
        {"1",       "   ║ Squad   : No.19 Squadron 11 Group RAF Fighter Command                ║"},
        {" 1 ",     "   ║ Squad   : No.19 Squadron 11 Group RAF Fighter Command                ║"},
        {"\"1\"",   "   ║ Squad   : No.19 Squadron 11 Group RAF Fighter Command                ║"},
        {"2",       "   ║ Squad   : No.17 Squadron 11 Group RAF Fighter Command                ║"},
        {"3",       "   ║ Squad   : No.264 Squadron 11 Group RAF Fighter Command               ║"},
        {"4",       "   ║ Squad   : No.220 Squadron 16 Group RAF Coastal Command               ║"},
        {"5",       "   ║ Squad   : No.801 Squadron Royal Navy Fleet Air Arm                   ║"},
        {"6",       "   ║ Squad   : No.825 Squadron Royal Navy Fleet Air Arm                   ║"},
        {"7",       "   ║ Squad   : No.110 Squadron 2 Group RAF Bomber Command                 ║"},
        {"8",       "   ║ Squad   : No.37 Squadron 3 Group RAF Bomber Command                  ║"},
        {"9",       "   ║ Squad   : No.1 Squadron 67 Wing Advanced Air Striking Force RAF      ║"},
        {"10",      "   ║ Squad   : No.103 Squadron 75 Wing Advanced Air Striking Force RAF    ║"},
        {"11",      "   ║ Squad   : GC II/8 Groupement de Chasse 25 ZOAN Armée de l'Air        ║"},
        {"12",      "   ║ Squad   : Escadrille AB1 Aéronautique Navale                         ║"},
    };
    // clang-format on
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed);
        HeadlessFrontend frontend;
        Console fresh{frontend};
        testing::RecordingShell recorder;
        frontend.type(std::string(test.typed) + "\n");
        (void)run_allied_squadron_menu(fresh, recorder, [](LaunchVariant) -> Status { return {}; });
        EXPECT_EQ(testing::trimmed_row(fresh.text_screen(), 2), test.squad_row);
        // The history page waits for its key with nothing run yet.
        EXPECT_EQ(fresh.text_screen().row_text(19).substr(0, 30), " Press any key to continue... ");
        EXPECT_TRUE(recorder.calls.empty());
    }
}

TEST_F(AlliedMenuTest, DayOrNightQuestionStandsBelowItsPageInLightGreyOnBlack) {
    // Sets the recording shell's answer for the marker 110.txt before the run; answer 7 is the
    // No.110 Squadron row.
    shell.marker_contents["110.txt"] = true;
    keyboard.type("7\n");
    keyboard.press(other_key);  // leaves the history page
    // "0" is neither 1 nor 2, so the day-or-night question refuses it and asks again, and the run
    // then ends at that second prompt.
    keyboard.type("0\n");
    (void)run();
    // Rows 1 to 18 hold the start-mode page, row 19 is empty, the question follows on row 20.
    EXPECT_EQ(trimmed(18),
              "   ╚══════════════════════════════════════════════════════════════════════╝");
    EXPECT_EQ(trimmed(19), "");
    EXPECT_EQ(trimmed(20), "                           Choose Day or Night>>  0");
    // The refusal keeps the program's fixed wording "Chose 1 OR 2".
    EXPECT_EQ(trimmed(21), "Chose 1 OR 2");
    EXPECT_EQ(trimmed(22), "                           Choose Day or Night>>");
    // The empty row prints nothing: it keeps the black of the clearing after the announce screen.
    EXPECT_EQ(cell(19, 1), (Cell{' ', 0, 0}));
    EXPECT_EQ(cell(20, 28), (Cell{'C', 7, 0}));
    EXPECT_EQ(cell(21, 1), (Cell{'C', 7, 0}));
    // The second prompt starts in column 28 and "Choose Day or Night>>  " is 23 columns, so the
    // cursor waits in column 28 + 23 = 51.
    EXPECT_EQ(console.cursor_column(), 51);
    // The run never gets past the day-or-night question, so the launcher is never called.
    EXPECT_TRUE(launches.empty());
}

// "19" and "AB1" are setup codes, not menu numbers, so they choose nothing; "9" chooses the row
// whose code is "1", showing that menu number and code differ.
TEST(AlliedSquadronTable, AnswersAreMatchedAsExactTexts) {
    ASSERT_NE(find_allied_squadron("1"), nullptr);
    EXPECT_EQ(find_allied_squadron("1")->setup.code, "19");
    EXPECT_EQ(find_allied_squadron("9")->setup.code, "1");
    EXPECT_EQ(find_allied_squadron("12")->setup.code, "AB1");
    for (const char* text : {"01", "1.0", " 1", "13", "", "19", "AB1"}) {
        EXPECT_EQ(find_allied_squadron(text), nullptr) << text;
    }
}

TEST(AlliedSquadronTable, SetUpParametersOfTheUnusualRows) {
    // GC II/8's marker is not named after its code; its files come by folder name.
    const SetupParameters& gc = find_allied_squadron("11")->setup;
    EXPECT_EQ(gc.marker_name, "GC8ii");
    EXPECT_EQ(gc.copy_form, CopyForm::Folder);
    EXPECT_EQ(gc.copy_name, "gc8ii");
    EXPECT_EQ(gc.base_set, BaseSet::French);
    // Coastal Command flies with the fighter set; the Fleet Air Arm and AB1 with the bomber set.
    EXPECT_EQ(find_allied_squadron("4")->setup.type_set, TypeSet::Fighter);
    for (const char* answer : {"5", "6", "12"}) {
        EXPECT_EQ(find_allied_squadron(answer)->setup.type_set, TypeSet::Bomber) << answer;
    }
    // Every Allied row pauses 2 seconds and has no page note, unlike the Axis units' 3 seconds.
    for (const Squadron& squadron : allied_squadrons) {
        EXPECT_EQ(squadron.setup.pause_seconds, 2) << squadron.menu_number();
        EXPECT_EQ(squadron.setup.page_note, PageNote::None) << squadron.menu_number();
    }
    EXPECT_EQ(find_allied_squadron("8")->flow(), SquadronFlow::NightOperations);
    EXPECT_EQ(find_allied_squadron("7")->flow(), SquadronFlow::DayOrNight);
    EXPECT_EQ(find_allied_squadron("10")->flow(), SquadronFlow::DayOrNight);
    // Asserted first because the next line dereferences the pointer.
    ASSERT_NE(find_allied_squadron("7")->day_or_night, nullptr);
    EXPECT_FALSE(find_allied_squadron("7")->day_or_night->clear_after_night_confirmation);
    EXPECT_TRUE(find_allied_squadron("10")->day_or_night->clear_after_night_confirmation);
    // Row 8 goes straight to night operations, so it has no day-or-night question.
    EXPECT_EQ(find_allied_squadron("8")->day_or_night, nullptr);
}

}  // namespace
}  // namespace trevalo
