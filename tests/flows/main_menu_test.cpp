// The main flow on the headless front end: intro waits, the main menu page, the choice loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_flow.hpp"
#include "console/headless_frontend.hpp"
#include "support/recording_shell.hpp"
#include "support/screen_text.hpp"

namespace trevalo {
namespace {

constexpr Cell frame_cell{' ', 0, 7};
constexpr Cell blue_cell{' ', 15, 1};

class MainMenuTest : public ::testing::Test {
protected:
    HeadlessFrontend keyboard;
    Console console{keyboard};
    testing::RecordingShell shell;

    // Leaves the picture and the quotations page with keys that put nothing in the buffer.
    void leave_intro() {
        keyboard.press(other_key);
        keyboard.press(other_key);
    }
    ProgramEnd run() { return run_program(console, shell); }
    std::string row(int number) const { return console.text_screen().row_text(number); }
    std::string trimmed(int number) const {
        return testing::trimmed_row(console.text_screen(), number);
    }
    const Cell& cell(int row_number, int column) const {
        return console.text_screen().at(row_number, column);
    }
};

TEST_F(MainMenuTest, DrawsTheMenuPageExactly) {
    leave_intro();
    const ProgramEnd end = run();  // the keyboard runs dry at the prompt
    EXPECT_EQ(end.exit_status, ExitStatus::Failure);
    const std::vector<std::string> expected = {
        "   ╔══════════════════════════════════════════════════════════════════════╗     ",
        "   ║                             Main Menu                                ║     ",
        "   ║                                                                      ║     ",
        "   ║                1. Play Open KOV Daytime Mode                         ║     ",
        "   ║                                                                      ║     ",
        "   ║    Use the elements in the addon to create your own day missions     ║     ",
        "   ║                                                                      ║     ",
        "   ║                2. Play Open KOV Nightime Mode                        ║     ",
        "   ║                                                                      ║     ",
        "   ║    Use the elements in the addon to create your own night missions   ║     ",
        "   ║                                                                      ║     ",
        "   ║                3. Play Squadron Missions Allied side                 ║     ",
        "   ║                                                                      ║     ",
        "   ║    Fly the missions of a British or French squadron involved         ║     ",
        "   ║                                                                      ║     ",
        "   ║                4. Play Squadron Missions Axis side                   ║     ",
        "   ║                                                                      ║     ",
        "   ║    Fly the missions of a German squad involved in the battle         ║     ",
        "   ║                                                                      ║     ",
        "   ╚══════════════════════════════════════════════════════════════════════╝     ",
        " Choose KOV Trevalo mode >>                                                     ",
    };
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(row(static_cast<int>(index) + 1), expected[index]) << "row " << index + 1;
    }
}

TEST_F(MainMenuTest, ColoursTheBoxItsTextsAndTheBlueAroundIt) {
    leave_intro();
    (void)run();
    // The frame and fill, three leading spaces included, are black on light grey.
    for (int row_number = 1; row_number <= 20; ++row_number) {
        EXPECT_EQ(cell(row_number, 1).background, 7) << row_number;
        EXPECT_EQ(cell(row_number, 75).background, 7) << row_number;
        EXPECT_EQ(cell(row_number, 75).foreground, 0) << row_number;
        for (int column = 76; column <= 80; ++column) {
            EXPECT_EQ(cell(row_number, column), blue_cell) << row_number << "," << column;
        }
    }
    // " Main Menu " is the title: bright white on blue, between pieces in the frame colours.
    EXPECT_EQ(cell(2, 32), frame_cell);
    for (int column = 33; column <= 43; ++column) {
        EXPECT_EQ(cell(2, column).foreground, 15);
        EXPECT_EQ(cell(2, column).background, 1);
    }
    EXPECT_EQ(cell(2, 44), frame_cell);
    // Items are bright white on light grey; the explanations stay in the frame colours.
    EXPECT_EQ(cell(4, 21), (Cell{'1', 15, 7}));
    EXPECT_EQ(cell(4, 20), frame_cell);
    EXPECT_EQ(cell(6, 9), (Cell{'U', 0, 7}));
    EXPECT_EQ(cell(16, 21), (Cell{'4', 15, 7}));
    // The prompt is light grey on blue; the rest of the window stays blue; row 25 black.
    EXPECT_EQ(cell(21, 2), (Cell{'C', 7, 1}));
    for (int row_number = 22; row_number <= 24; ++row_number) {
        EXPECT_EQ(cell(row_number, 40), blue_cell);
    }
    for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(cell(25, column), (Cell{' ', 7, 0}));
    }
}

// A fresh run of the whole program, past the picture and the quotations page, with one answer
// typed at the main menu; it ends when the keyboard runs dry.
struct AnsweredRun {
    explicit AnsweredRun(std::string_view typed) {
        frontend.press(other_key);
        frontend.press(other_key);
        frontend.type(std::string(typed) + "\n");
        end = run_program(console, recorder);
    }

    HeadlessFrontend frontend;
    Console console{frontend};
    testing::RecordingShell recorder;
    ProgramEnd end;
};

struct AnswerCase {
    const char* typed;
    std::vector<std::string> launches;  // calls the shell saw; empty when the answer was refused
    const char* message;                // the row after the answer, if refused
};

TEST_F(MainMenuTest, EveryAnswerClass) {
    // clang-format off
    const std::vector<AnswerCase> cases = {
        {"0",    {}, "Choose 1-4"},
        {"5",    {}, "Choose 1-4"},
        {"1.5",  {}, "Choose 1-4"},
        {"-1",   {}, "Choose 1-4"},
        {"",     {}, "Choose 1-4"},
        {"abc",  {}, ""},  // an empty row, then "Redo from start"
    };
    // clang-format on
    for (const AnswerCase& test : cases) {
        SCOPED_TRACE(test.typed);
        AnsweredRun run(test.typed);
        Console& fresh = run.console;
        EXPECT_EQ(run.end.exit_status, ExitStatus::Failure);
        std::string answer_row = fresh.text_screen().row_text(21);
        EXPECT_EQ(answer_row.substr(0, 29 + std::string(test.typed).size()),
                  std::string(" Choose KOV Trevalo mode >>  ") + test.typed);
        const std::string message = testing::trimmed_row(fresh.text_screen(), 22);
        EXPECT_EQ(message, test.message);
        if (std::string(test.typed) == "abc") {
            EXPECT_EQ(fresh.text_screen().row_text(23).substr(0, 15), "Redo from start");
        }
        EXPECT_TRUE(run.recorder.calls.empty());
    }
}

TEST_F(MainMenuTest, ValidAnswersRunTheirModeAndEndWithStatusZero) {
    // clang-format off
    struct Case { const char* typed; const char* first_call; };
    const Case cases[] = {
        {"1", "cd .."}, {"2", "cd .."}, {"4.0", nullptr}, {"+4", nullptr}, {"3", nullptr},
    };
    // clang-format on
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed);
        AnsweredRun run(test.typed);
        Console& fresh = run.console;
        const ProgramEnd& end = run.end;
        if (test.first_call != nullptr) {
            EXPECT_EQ(end.exit_status, ExitStatus::Success);
            ASSERT_FALSE(run.recorder.calls.empty());
            EXPECT_EQ(run.recorder.calls.front(), test.first_call);
        }
        std::string message = fresh.text_screen().row_text(22);
        EXPECT_EQ(message.find("Choose 1-4"), std::string::npos);
    }
}

TEST_F(MainMenuTest, LaterPromptsShowInLightGreyOnBlack) {
    leave_intro();
    keyboard.type("9\n");
    (void)run();
    EXPECT_EQ(cell(21, 2), (Cell{'C', 7, 1}));
    EXPECT_EQ(trimmed(22), "Choose 1-4");
    EXPECT_EQ(cell(22, 1), (Cell{'C', 7, 0}));
    EXPECT_EQ(cell(23, 2), (Cell{'C', 7, 0}));
    EXPECT_EQ(trimmed(23), " Choose KOV Trevalo mode >>");
}

TEST_F(MainMenuTest, EnterAtThePictureAndAtTheQuotationsGivesTwoRefusals) {
    keyboard.press(enter_key);
    keyboard.press(enter_key);
    (void)run();
    // The third prompt, waiting for typing, is the fourth row below the box: the window has
    // scrolled up by one.
    EXPECT_EQ(trimmed(1),
              "   ║                             Main Menu                                ║");
    EXPECT_EQ(trimmed(20), " Choose KOV Trevalo mode >>");
    EXPECT_EQ(trimmed(21), "Choose 1-4");
    EXPECT_EQ(trimmed(22), " Choose KOV Trevalo mode >>");
    EXPECT_EQ(trimmed(23), "Choose 1-4");
    EXPECT_EQ(trimmed(24), " Choose KOV Trevalo mode >>");
    EXPECT_EQ(console.cursor_row(), 24);
    EXPECT_EQ(console.cursor_column(), 30);
}

TEST_F(MainMenuTest, ThreeAtThePictureAndEnterAtTheQuotationsChooseTheAlliedMode) {
    keyboard.type("3\n");
    (void)run();  // the keyboard runs dry at the Allied squadron menu's prompt
    EXPECT_EQ(trimmed(2),
              "   ║               Squadron Missions: Allied Air Forces                   ║");
    EXPECT_EQ(trimmed(18), " Choose Squadron >>");
}

TEST_F(MainMenuTest, BreakAtThePromptEndsWithStatusZero) {
    leave_intro();
    keyboard.press(break_key);
    keyboard.type("x");
    const ProgramEnd end = run();
    EXPECT_EQ(end.exit_status, ExitStatus::Success);
    EXPECT_EQ(trimmed(21), " Choose KOV Trevalo mode >>  *Break*");
    EXPECT_EQ(trimmed(22), "Hit any key to return to system");
}

}  // namespace
}  // namespace trevalo
