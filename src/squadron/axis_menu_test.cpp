// The Axis squadron menu: its page and colours, the number answer and its refusals, and the unit
// table, on the headless front end with a recording shell.
#include "squadron/axis_menu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/headless_frontend.hpp"
#include "console/strings.hpp"
#include "support/recording_shell.hpp"
#include "support/screen_text.hpp"

namespace trevalo {
namespace {

// A blank in the frame colours: black foreground (0) on light grey background (7).
constexpr Cell frame_cell{' ', 0, 7};

// Rows count from 1, with the top border on row 1.
std::string trimmed_row(const Console& console, int row) {
    return testing::trimmed_row(console.text_screen(), row);
}

// The launcher returns a default Status without starting anything; these tests never get as far as
// a launch.
Status run_menu(Console& console, Shell& shell) {
    return run_axis_squadron_menu(console, shell, [](LaunchVariant) -> Status { return {}; });
}

// No keys are typed, so the run stops at the prompt and the page and its colours can be checked.
TEST(AxisMenuTest, DrawsThePageExactly) {
    HeadlessFrontend keyboard;
    Console console{keyboard};
    testing::RecordingShell shell;
    EXPECT_FALSE(run_menu(console, shell).ok());  // the keyboard runs dry at the prompt
    const std::vector<std::string> expected = {
        "   ╔══════════════════════════════════════════════════════════════════════╗",
        "   ║                                                                      ║",
        "   ║                  Squadron Missions: Axis Air Forces                  ║",
        "   ║                                                                      ║",
        "   ║                               Fighters                               ║",
        "   ║                                                                      ║",
        "   ║                         1. II./JG52 Bf109E-1                         ║",
        "   ║                         2. II./JG26 Bf109E-3                         ║",
        "   ║                         3. III./JG3 Bf109E-4                         ║",
        "   ║                         4. II./ZG26 Bf110C-1                         ║",
        "   ║                         5. I./ZG52  Bf110C-2                         ║",
        "   ║                                                                      ║",
        "   ║                            Night Fighters                            ║",
        "   ║                                                                      ║",
        "   ║                         6. IV./JG2  Bf109D-1                         ║",
        "   ║                         7. ZG1(NVS) Bf110C-1                         ║",
        "   ║                                                                      ║",
        "   ║                               Bombers                                ║",
        "   ║                                                                      ║",
        "   ║                         8. 7./StG2  Ju87B                            ║",
        "   ║                                                                      ║",
        "   ╚══════════════════════════════════════════════════════════════════════╝",
        " Choose Gruppe >>",
    };
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(trimmed_row(console, static_cast<int>(index) + 1), expected[index])
            << "row " << index + 1;
    }
    // The 22 page rows put the prompt on row 23, and " Choose Gruppe >>  " is 19 columns from
    // column 1, so the cursor waits in column 20.
    EXPECT_EQ(console.cursor_row(), 23);
    EXPECT_EQ(console.cursor_column(), 20);
    EXPECT_TRUE(shell.calls.empty());

    // The lambda returns each cell by value, since its deduced return type drops the reference.
    const auto cell = [&](int row, int column) { return console.text_screen().at(row, column); };
    // The title on blue, the group titles bright white, each between pieces in frame colours.
    EXPECT_EQ(cell(3, 22), frame_cell);
    EXPECT_EQ(cell(3, 23), (Cell{'S', 15, 1}));
    EXPECT_EQ(cell(3, 56), (Cell{'s', 15, 1}));
    EXPECT_EQ(cell(3, 57), frame_cell);
    // "Fighters" and "Bombers" start in column 5 + 31 = 36 and "Night Fighters" in 5 + 28 = 33;
    // each is followed by a frame-coloured blank, e.g. column 36 + 8 = 44 after "Fighters".
    EXPECT_EQ(cell(5, 35), frame_cell);
    EXPECT_EQ(cell(5, 36), (Cell{'F', 15, 7}));
    EXPECT_EQ(cell(5, 44), frame_cell);
    EXPECT_EQ(cell(13, 33), (Cell{'N', 15, 7}));
    EXPECT_EQ(cell(13, 47), frame_cell);
    EXPECT_EQ(cell(18, 36), (Cell{'B', 15, 7}));
    EXPECT_EQ(cell(18, 43), frame_cell);
    // Entries in the frame colours from column 30; the prompt light grey on blue.
    EXPECT_EQ(cell(7, 30), (Cell{'1', 0, 7}));
    EXPECT_EQ(cell(20, 30), (Cell{'8', 0, 7}));
    EXPECT_EQ(cell(23, 2), (Cell{'C', 7, 1}));
}

TEST(AxisMenuTest, RefusedNumbersAskAgainInLightGreyOnBlack) {
    // The answer is read as a number, so "1.5" is refused while "1.0" chooses unit 1 in the next
    // test.
    for (const char* typed : {"0", "9", "1.5", "-1", "", "&H9"}) {
        SCOPED_TRACE(typed);
        HeadlessFrontend keyboard;
        Console console{keyboard};
        testing::RecordingShell shell;
        // Each case runs on a fresh keyboard, console and shell, so the scrolled rows below are
        // the same every time.
        keyboard.type(std::string(typed) + "\n");
        (void)run_menu(console, shell);
        const std::string expected_answer =
            testing::without_trailing_blanks(std::string(" Choose Gruppe >>  ") + typed);
        // The message on row 24 scrolled the window up by one: the answer now stands on row 22,
        // the message on row 23, and the next prompt on row 24, light grey on black.
        EXPECT_EQ(trimmed_row(console, 22), expected_answer);
        EXPECT_EQ(trimmed_row(console, 23), "Choose 1-8");
        EXPECT_EQ(console.text_screen().at(23, 1), (Cell{'C', 7, 0}));
        EXPECT_EQ(trimmed_row(console, 24), " Choose Gruppe >>");
        EXPECT_EQ(console.text_screen().at(24, 2), (Cell{'C', 7, 0}));
        // The bottom border, drawn on row 22, has moved up to row 21 with the scroll, so the page
        // was not drawn again.
        EXPECT_EQ(trimmed_row(console, 21),
                  "   ╚══════════════════════════════════════════════════════════════════════╝");
        EXPECT_TRUE(shell.calls.empty());
    }
}

TEST(AxisMenuTest, EveryChoiceShowsItsUnitsHistoryPage) {
    struct Case {
        const char* typed;
        const char* squad;
    };
    // clang-format off
    const Case cases[] = {
        {"1",   "II./JG52 V Fliegercorps Luftflotte 3 Luftwaffe"},
        {"1.0", "II./JG52 V Fliegercorps Luftflotte 3 Luftwaffe"},
        {"2",   "II./JG26 Jadgdfleigerfuhurer 2 Luftflotte 2 Luftwaffe"},
        {"3",   "III./JG3 Jadgdfleigerfuhurer 2 Luftflotte 2 Luftwaffe"},
        {"4",   "II./ZG26 Jadgdfleigerfuhurer 2 Luftflotte 2 Luftwaffe"},
        {"5",   "I./ZG52 V Fleigercorps Luftflotte 3 Luftwaffe"},
        {"6",   "IV(N)./JG2 Jagdfleigerfuhrer DB Luftflotte 3 Luftwaffe"},
        {"7",   "Stab I./ZG1 (NVS) Jafu 2 Luftflotte 2 Luftwaffe"},
        {"8",   "III./StG2 VIII Fleigercorps Luftflotte 2 Luftwaffe"},
    };
    // clang-format on
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed);
        HeadlessFrontend keyboard;
        Console console{keyboard};
        testing::RecordingShell shell;
        keyboard.type(std::string(test.typed) + "\n");
        (void)run_menu(console, shell);
        // Between "   ║ Squad   : " and the closing "║" the name fills columns 16 to 74, which is
        // 59 columns; these names are ASCII, so their byte count is their width.
        const std::string squad(test.squad);
        EXPECT_EQ(trimmed_row(console, 2),
                  "   ║ Squad   : " + squad + std::string(59 - squad.size(), ' ') + "║");
        // Each run stops at the history page's key wait with the shell untouched.
        EXPECT_EQ(console.text_screen().row_text(19).substr(0, 30),
                  " Press any key to continue... ");
        EXPECT_TRUE(shell.calls.empty());
    }
}

TEST(AxisUnitTable, ChoicesAndSetUpParameters) {
    // 0 and 9 lie outside 1 to 8, and 7.5 equals no whole menu number.
    EXPECT_EQ(find_axis_unit(0.0F), nullptr);
    EXPECT_EQ(find_axis_unit(9.0F), nullptr);
    EXPECT_EQ(find_axis_unit(7.5F), nullptr);
    ASSERT_NE(find_axis_unit(8.0F), nullptr);
    EXPECT_EQ(find_axis_unit(8.0F)->setup.code, "STG2");
    // Every unit shares one setup pattern, and only the code decides its marker, copy name and
    // slot folder.
    for (const Squadron& unit : axis_units) {
        SCOPED_TRACE(unit.setup.code);
        const SetupParameters& setup = unit.setup;
        EXPECT_EQ(setup.marker_name, setup.code);
        EXPECT_EQ(setup.copy_name, setup.code);
        EXPECT_EQ(setup.pause_seconds, 3);
        EXPECT_EQ(setup.base_set, BaseSet::Axis);
        EXPECT_EQ(setup.type_set, TypeSet::None);
        EXPECT_EQ(setup.copy_form, CopyForm::Axis);
        EXPECT_EQ(setup.slot_folder, ascii_lower(setup.code));
        // Compares two bools: the unit has the dive-siren note if and only if its code is "STG2".
        EXPECT_EQ(setup.page_note == PageNote::DiveSiren, setup.code == "STG2");
        const bool night_fighter = setup.code == "JG2" || setup.code == "ZG1";
        // Only the two night-fighter units, JG2 and ZG1, launch the night-time variant; all the
        // others launch the daytime one.
        EXPECT_EQ(unit.launch, night_fighter ? LaunchVariant::SquadronNightTime
                                             : LaunchVariant::SquadronDaytime);
    }
}

}  // namespace
}  // namespace trevalo
