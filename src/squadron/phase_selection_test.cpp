// The phase selection: the page and its colours, the choice loop, and each phase's command lines.
#include "squadron/phase_selection.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/flow_timeline.hpp"
#include "support/screen_text.hpp"

namespace trevalo {
namespace {

// clang-format off
const std::vector<std::string> phase_page_rows = {
    "   ╔══════════════════════════════════════════════════════════════════════╗",
    "   ║                           Operation Phases                           ║",
    "   ║                                                                      ║",
    "   ║                         1. 26th to 28th May                          ║",
    "   ║                                                                      ║",
    "   ║  Bombardment and surrender of Calais, Ostend and Zeebrugge. Dynamo   ║",
    "   ║  starts and the Begians surrender. Large scale bombing of Trevalo    ║",
    "   ║  town and harbour. Continuous but thin RAF patrols suffer heavily    ║",
    "   ║                                                                      ║",
    "   ║                       2. 29th May to 1st June                        ║",
    "   ║                                                                      ║",
    "   ║ The Trevalo perimeter is manned by British and French forces. Good   ║",
    "   ║ and bad weather aids and inhibits Luftwaffe operations. RAF wing     ║",
    "   ║ strength patrols give better but patchier cover as BEF is withdrawn  ║",
    "   ║                                                                      ║",
    "   ║                         3. 2nd  to 4th June                          ║",
    "   ║                                                                      ║",
    "   ║ Much reduced perimeter manned by French rearguard. Dynamo continues  ║",
    "   ║ by day and night to take off French troops. Luftwaffe feints against ║",
    "   ║ Britain but prepares to strike south as the evacuation ends          ║",
    "   ║                                                                      ║",
    "   ╚══════════════════════════════════════════════════════════════════════╝",
};
// clang-format on

const std::vector<std::string> phase_one_lines = {R"(copy phase\26may\*.* ..)", "del *.2qm",
                                                  "del *.3qm", "ren ????????.1qm ????????.sqm"};
const std::vector<std::string> phase_two_lines = {R"(copy phase\29may\*.* ..)", "del *.1qm",
                                                  "del *.3qm", "ren ????????.2qm ????????.sqm"};
const std::vector<std::string> phase_three_lines = {R"(copy phase\2jun\*.* ..)", "del *.1qm",
                                                    "del *.2qm", "ren ????????.3qm ????????.sqm"};

// The fixture supplies the console, shell, keyboard, recorded shell calls and the event timeline;
// run() passes no phase beforehand, so every test that uses it sees the page and its question.
class PhaseSelectionTest : public ::testing::Test, protected testing::TimelineRun {
protected:
    Status run() { return run_phase_selection(console, shell); }
};

// Text printed before the call must be gone: the page opens with a screen clear, so rows 1 to 22
// must match the expected rows character for character.
TEST_F(PhaseSelectionTest, DrawsThePageAndThePromptExactly) {
    console.print_line("whatever was there");
    const Status status = run();  // the keyboard runs dry at the prompt
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.stop().kind, StopKind::InputClosed);
    for (std::size_t index = 0; index < phase_page_rows.size(); ++index) {
        EXPECT_EQ(row(static_cast<int>(index) + 1), phase_page_rows[index]) << index + 1;
    }
    // Row 23 is the 18-character prompt padded with 62 blanks to 80 columns; the cursor rests at
    // column 19, just after the prompt's two trailing spaces.
    EXPECT_EQ(console.text_screen().row_text(23), " Choose Phase >>  " + std::string(62, ' '));
    EXPECT_EQ(console.cursor_row(), 23);
    EXPECT_EQ(console.cursor_column(), 19);
    // Nothing reaches the shell until an answer is accepted, so a closed keyboard leaves no
    // recorded calls.
    EXPECT_TRUE(recorded.calls.empty());
}

// The colours in force before the call are 15 on 9, so any cell the page leaves untouched shows
// those colours rather than the frame's.
TEST_F(PhaseSelectionTest, OnlyTheTitleIsOnBlueAndOnlyTheTitlesAreBright) {
    console.set_colours(ColourPair{15, 9});  // the page clears in whatever is in force
    (void)run();
    struct Span {
        int row;
        int first;
        int last;
        ColourPair colours;
    };
    // Columns follow from the frame: the left edge is column 4, so "Operation Phases" after 27
    // spaces starts at 4+1+27=32 and its 16 characters end at 47.
    const Span texts[] = {
        {2, 32, 47, title_colours},      // "Operation Phases", 27 spaces each side
        {4, 30, 48, box_text_colours},   // "1. 26th to 28th May"
        {10, 28, 50, box_text_colours},  // "2. 29th May to 1st June"
        {16, 30, 48, box_text_colours},  // "3. 2nd  to 4th June"
    };
    for (int row_number = 1; row_number <= 22; ++row_number) {
        for (int column = 1; column <= 75; ++column) {
            ColourPair expected = frame_colours;
            for (const Span& text : texts) {
                if (text.row == row_number && column >= text.first && column <= text.last) {
                    expected = text.colours;
                }
            }
            EXPECT_EQ(cell(row_number, column).foreground, expected.foreground)
                << row_number << ":" << column;
            EXPECT_EQ(cell(row_number, column).background, expected.background)
                << row_number << ":" << column;
        }
        // The box ends at column 75 (3 spaces, the edge, 70 inside, the edge), so columns 76 to 80
        // keep the blank cells the clear left in 15 on 9.
        for (int column = 76; column <= 80; ++column) {
            EXPECT_EQ(cell(row_number, column), blank_cell(ColourPair{15, 9}));
        }
    }
    // The prompt's own 18 columns are 7 on 1, separate from the frame colours the page was drawn
    // in.
    for (int column = 1; column <= 18; ++column) {
        EXPECT_EQ(cell(23, column).foreground, 7) << column;
        EXPECT_EQ(cell(23, column).background, 1) << column;
    }
}

TEST_F(PhaseSelectionTest, EachAnswerRunsItsPhasesFourLinesOnABlackScreen) {
    struct Case {
        std::string_view typed;
        const std::vector<std::string>& lines;
    };
    // The console reads answers as numbers, so "3.0", " 2 ", "+1", "&H3" and "1E0" each equal a
    // phase number exactly and choose that phase.
    const Case cases[] = {
        {"1\n", phase_one_lines},     {"2\n", phase_two_lines},   {"3\n", phase_three_lines},
        {"3.0\n", phase_three_lines}, {" 2 \n", phase_two_lines}, {"+1\n", phase_one_lines},
        {"&H3\n", phase_three_lines}, {"1E0\n", phase_one_lines},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.typed));
        // The fixture is shared by every case in the loop, so the timeline and recorded lines are
        // reset before each answer.
        timeline = {};
        recorded.lines.clear();
        frontend.keyboard.type(test.typed);
        ASSERT_TRUE(run().ok());
        EXPECT_EQ(recorded.lines, test.lines);
        std::vector<std::string> black_runs;
        for (const std::string& line : test.lines) {
            black_runs.push_back("run " + line);
        }
        // No " ON SHOW": the window was black at every line. Besides the lines, the program only
        // waited for keys: no timed pause, probe or change of directory.
        EXPECT_EQ(timeline.events_of("run"), black_runs);
        for (const std::string& wait : timeline.events_of("show")) {
            EXPECT_TRUE(wait.ends_with(" | key")) << wait;
        }
        // The total is the runs plus the key waits, so no other kind of event was logged.
        EXPECT_EQ(timeline.events.size(), black_runs.size() + timeline.events_of("show").size());
        EXPECT_TRUE(testing::window_is_black(console.text_screen()));
        EXPECT_EQ(console.colours(), hidden_colours);
    }
}

// A phase given beforehand runs its lines on a black screen without the page or its question.
TEST_F(PhaseSelectionTest, AGivenPhaseRunsItsLinesWithoutThePage) {
    // Each phase number is paired with the command lines it must produce, in the order the shell
    // receives them.
    const std::pair<int, const std::vector<std::string>*> cases[] = {
        {1, &phase_one_lines}, {2, &phase_two_lines}, {3, &phase_three_lines}};
    for (const auto& [phase, lines] : cases) {
        SCOPED_TRACE(phase);
        timeline = {};
        recorded.lines.clear();
        // Colours and text are set beforehand so the black window and hidden colours afterwards
        // show the given phase still clears and hides the screen.
        console.set_colours(ColourPair{15, 1});
        console.print_line("the page before");
        ASSERT_TRUE(run_phase_selection(console, shell, phase).ok());
        EXPECT_EQ(recorded.lines, *lines);
        // No "show" event means no key wait happened, so the question was never asked.
        EXPECT_TRUE(timeline.events_of("show").empty());
        EXPECT_TRUE(testing::window_is_black(console.text_screen()));
        EXPECT_EQ(console.colours(), hidden_colours);
    }
    // The range ends 1 and 3 are accepted; their neighbours 0 and 4 are not.
    EXPECT_TRUE(phase_exists(1) && phase_exists(3));
    EXPECT_FALSE(phase_exists(0) || phase_exists(4));
}

TEST_F(PhaseSelectionTest, AnswersOtherThanOneToThreeAskAgainInLightGreyOnBlack) {
    // Each answer is read as a number but is not exactly 1, 2 or 3, so the phase question prints
    // its refusal and asks again.
    for (const std::string_view refused : {"0", "4", "-1", "2.5", "1.5", "3.01", "", "&H4"}) {
        SCOPED_TRACE(std::string(refused));
        frontend.keyboard.type(std::string(refused) + "\n");
        const Status status = run();  // dry at the second prompt
        ASSERT_FALSE(status.ok());
        // Row 24 scrolled the page up by one: the first prompt is on row 22 now.
        EXPECT_EQ(row(21), phase_page_rows.back());
        const std::string answered =
            testing::without_trailing_blanks(" Choose Phase >>  " + std::string(refused));
        // Row 22 echoes the refused answer after the prompt; trailing blanks are stripped on both
        // sides, so the empty answer compares with the bare prompt.
        EXPECT_EQ(row(22), answered);
        EXPECT_EQ(row(23), "Choose 1-3");
        EXPECT_EQ(console.text_screen().row_text(24), " Choose Phase >>  " + std::string(62, ' '));
        // The first prompt keeps 7 on 1, while the refusal on row 23 and the repeated prompt on
        // row 24 are 7 on 0.
        EXPECT_EQ(cell(22, 1), (Cell{' ', 7, 1}));
        EXPECT_EQ(cell(23, 1), (Cell{'C', 7, 0}));
        for (int column = 1; column <= 80; ++column) {
            EXPECT_EQ(cell(24, column).background, 0) << column;
            EXPECT_EQ(cell(24, column).foreground, 7) << column;
        }
        EXPECT_TRUE(recorded.calls.empty());
    }
}

TEST_F(PhaseSelectionTest, RefusedAnswersAreFollowedByTheOneThatCounts) {
    // Four refused answers come before 3; only the accepted answer's four lines reach the shell.
    frontend.keyboard.type("0\n4\n-1\n2.5\n3\n");
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(recorded.lines, phase_three_lines);
}

TEST_F(PhaseSelectionTest, LettersAreRefusedByTheConsoleBeforeAnyComparison) {
    // "abc" is not a number, so the console itself answers "Redo from start" and asks again before
    // the phase comparison ever sees a value.
    frontend.keyboard.type("abc\n");
    ASSERT_FALSE(run().ok());
    EXPECT_EQ(row(21), " Choose Phase >>  abc");
    EXPECT_EQ(row(22), "");
    EXPECT_EQ(row(23), "Redo from start");
    EXPECT_EQ(row(24), " Choose Phase >>");
    // The console's repeated prompt keeps the first prompt's 7 on 1 rather than switching to 7 on
    // 0.
    EXPECT_EQ(cell(24, 1), (Cell{' ', 7, 1}));
    // The console asks again in the prompt colours; no "Choose 1-3" was printed.
    for (int row_number = 1; row_number <= 24; ++row_number) {
        EXPECT_EQ(row(row_number).find("Choose 1-3"), std::string::npos);
    }

    // The same fixture runs again: "two" is refused by the console, then 2 is accepted and phase
    // two's lines run.
    recorded.lines.clear();
    frontend.keyboard.type("two\n2\n");
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(recorded.lines, phase_two_lines);
}

TEST_F(PhaseSelectionTest, AKeyLeftFromAnEarlierWaitStartsTheAnswer) {
    // A key pressed before a two-second wait ends the wait and stays buffered, so the prompt
    // begins with "1" and only Enter needs typing.
    frontend.keyboard.press(character_key('1'));
    ASSERT_TRUE(console.wait(2).ok());  // the key ends the wait and stays buffered
    frontend.keyboard.type("\n");
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(recorded.lines, phase_one_lines);
}

}  // namespace
}  // namespace trevalo
