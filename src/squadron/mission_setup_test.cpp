// The mission-file set-up: status lines, marker test, command-line groups, and the whole sequence
// of screens, pauses and command lines for each path, on the headless front end with a recording
// shell.
#include "squadron/mission_setup.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/flow_timeline.hpp"
#include "support/recording_shell.hpp"
#include "support/setup_parameters.hpp"

namespace trevalo {
namespace {

using testing::gc8ii_setup;
using testing::no19_setup;
using testing::RecordingShell;
using testing::stg2_setup;

// Each frame row is 75 columns wide: three columns of indent, a corner, 70 columns of rule and a
// corner, which is why the colour checks below stop at column 75 and expect column 76 untouched.
const std::string top_row =
    "   ╔══════════════════════════════════════════════════════════════════════╗";
const std::string bottom_row =
    "   ╚══════════════════════════════════════════════════════════════════════╝";
const std::string blank_row =
    "   ║                                                                      ║";

// Builds one framed row from the five-column lead "   ║ ", the text, the given run of blanks and
// the closing bar. For the row to close at column 75, the text's display width plus spaces must
// come to 69.
std::string framed_row(std::string_view text, std::size_t spaces) {
    return "   ║ " + std::string(text) + std::string(spaces, ' ') + "║";
}

// These copies of the status messages keep their spelling, so the expected rows match the
// program's wording letter for letter.
constexpr std::string_view will_load = "Mission files will load in a few seconds...";
constexpr std::string_view already =
    "Mission files are already set up: proceding to phase selection...";
constexpr std::string_view setting_up = "Setting up mission files...";
constexpr std::string_view set_up = "Mission files now set up: proceding to phase selection...";

// The blank counts follow from the 69 columns between lead and bar. WILLLOAD's 43 characters leave
// 26, ALREADY's 65 leave 4, SETTINGUP's 27 leave 42 and SETUP's 57 leave 12.
const std::string will_load_row = framed_row(will_load, 26);
const std::string already_row = framed_row(already, 4);
const std::string setting_up_row = framed_row(setting_up, 42);
const std::string set_up_row = framed_row(set_up, 12);
// The two rows of the dive-siren note that the StG2 notices print between the header page and the
// status row; each text plus its blanks again makes 69.
const std::string dive_siren_rows[] = {
    framed_row("For greater immersion the Dive Siren can be activated by selecting", 3),
    framed_row("the third (unused) gun group (Key S) and using the trigger.", 10),
};

// The five rows of a header page.
std::vector<std::string> header_rows(std::string_view squad, std::string_view aircraft,
                                     std::string_view bases, std::size_t squad_spaces,
                                     std::size_t aircraft_spaces, std::size_t bases_spaces) {
    // Returns the top border, the squad, aircraft and bases rows and one blank framed row. Each
    // labelled row counts the ten-column label in its width, so label, value and blanks sum to 69.
    return {top_row, framed_row("Squad   : " + std::string(squad), squad_spaces),
            framed_row("Aircraft: " + std::string(aircraft), aircraft_spaces),
            framed_row("Bases   : " + std::string(bases), bases_spaces), blank_row};
}

// These squad names are the header-page texts, spelling included. The timeline events name a
// screen by them.
constexpr std::string_view no19_squad = "No.19 Squadron 11 Group RAF Fighter Command";
constexpr std::string_view gc8ii_squad = "GC II/8 Groupement de Chasse 25 ZOAN Armée de l'Air";
constexpr std::string_view stg2_squad = "III./StG2 VIII Fleigercorps Luftflotte 2 Luftwaffe";

// For No.19, "Squad   : " plus the 43-character name is 53 columns, and 16 blanks close it at 69;
// the aircraft row is 10 + 34 + 25 and the bases row 10 + 30 + 29.
const std::vector<std::string> no19_header = header_rows(
    no19_squad, "Vickers Supermarine Spitfire Mk Ia", "26th May - 4th June Hornchurch", 16, 25, 29);
// For StG2, the squad row is 10 + 50 + 9, the aircraft row 10 + 14 + 45 and the longer bases row
// 10 + 44 + 15.
const std::vector<std::string> stg2_header = header_rows(
    stg2_squad, "Junkers Ju-87B", "26th - 29th May Laon, 1st - 4th June Cambrai", 9, 45, 15);

// The timeline's event for a timed pause on a set-up screen: the squad and the status shown.
std::string pause(std::string_view squad, std::string_view status, int ticks) {
    // The tick count is written into the event, so a pause of the wrong length fails the timeline
    // comparison even when the screen is right.
    return testing::show(squad, status, std::to_string(ticks) + " ticks");
}

// A header page, optional note rows, a status row, a blank framed line and the bottom border.
std::vector<std::string> screen(const std::vector<std::string>& header,
                                std::vector<std::string> note, const std::string& status) {
    // Rows come in the order the set-up draws them: header page, any note, then the three rows
    // print_status_line writes.
    std::vector<std::string> rows = header;
    rows.insert(rows.end(), note.begin(), note.end());
    rows.push_back(status);
    rows.push_back(blank_row);
    rows.push_back(bottom_row);
    return rows;
}

// The note as a vector, in the form screen() takes for StG2's two notices.
const std::vector<std::string> stg2_note(std::begin(dive_siren_rows), std::end(dive_siren_rows));

// The fixture gives each test the headless console, the recording shell, its recorded calls, the
// timeline and the front end, with row() and cell() to read the window.
class SetupTest : public ::testing::Test, protected testing::TimelineRun {};

// For every key, the message and only the message must be bright; the lead, blanks, bars and the
// two rows below stay in the frame colours.
TEST_F(SetupTest, StatusLinesFillTheBoxWithOnlyTheMessageBright) {
    struct Case {
        std::string_view key;
        const std::string& expected;
        int message_length;
    };
    // The last six cases show that a key must match exactly: the empty key, other letter case, an
    // inner or trailing blank, and an unknown word all fall back to WILLLOAD's message.
    const Case cases[] = {
        {"WILLLOAD", will_load_row, 43},
        {"ALREADY", already_row, 65},
        {"SETTINGUP", setting_up_row, 27},
        {"SETUP", set_up_row, 57},
        // Keys are whole texts with their letter case; any other shows WILLLOAD's message.
        {"", will_load_row, 43},
        {"setup", will_load_row, 43},
        {"Already", will_load_row, 43},
        {"SET UP", will_load_row, 43},
        {"SETUP ", will_load_row, 43},
        {"DONE", will_load_row, 43},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.key));
        // The screen is cleared in the plain colours so that column 76 has a known blank cell to
        // compare against; frame colours are then set, since the lead prints in the colours in
        // force.
        console.set_colours(plain_colours);
        console.clear_screen();
        console.set_colours(frame_colours);
        print_status_line(console, test.key);
        EXPECT_EQ(row(1), test.expected);
        EXPECT_EQ(row(2), blank_row);
        EXPECT_EQ(row(3), bottom_row);
        // Foreground 15 is expected from column 6, just after the lead, for the message's length;
        // for WILLLOAD that is columns 6 to 48. Every other cell of the three rows is 0 on 7.
        for (int row_number = 1; row_number <= 3; ++row_number) {
            for (int column = 1; column <= 75; ++column) {
                const bool bright =
                    row_number == 1 && column >= 6 && column < 6 + test.message_length;
                EXPECT_EQ(cell(row_number, column),
                          (Cell{cell(row_number, column).glyph,
                                static_cast<std::uint8_t>(bright ? 15 : 0), 7}))
                    << row_number << ":" << column;
            }
            // Nothing is written past column 75 on any of the three rows.
            EXPECT_EQ(cell(row_number, 76), blank_cell(plain_colours));
        }
        // After the bottom border the cursor stands at the start of the next row, and the frame
        // colours are left in force rather than the bright message colours.
        EXPECT_EQ(console.cursor_row(), 4);
        EXPECT_EQ(console.cursor_column(), 1);
        EXPECT_EQ(console.colours(), frame_colours);
    }
}

// print_status_line does not set colours before the lead, so the lead's first five columns take
// whatever pair is current, here 14 on 4. The message still turns bright and the closing bar
// returns to the frame colours.
TEST_F(SetupTest, TheStatusLineLeadIsInTheColoursInForce) {
    console.set_colours(ColourPair{14, 4});
    print_status_line(console, "SETUP");
    for (int column = 1; column <= 5; ++column) {
        EXPECT_EQ(cell(1, column).foreground, 14) << column;
        EXPECT_EQ(cell(1, column).background, 4) << column;
    }
    EXPECT_EQ(cell(1, 6), (Cell{'M', 15, 7}));
    // Glyph 186 is the code page 437 double vertical bar that closes the framed row.
    EXPECT_EQ(cell(1, 75), (Cell{186, 0, 7}));
}

// The recording shell answers each probe from marker_contents. Any name it does not hold answers
// false.
TEST_F(SetupTest, TheMarkerTestProbesTheMarkerNameWithTxt) {
    recorded.marker_contents = {{"GC8ii.txt", true}, {"19.txt", false}};
    struct Case {
        std::string_view marker;
        bool already;
    };
    // "II8" is absent from the map, and "gc8ii" differs from "GC8ii" only in letter case; both
    // read as not set up, so the probe name is taken exactly as given, with ".txt" appended.
    for (const Case& test :
         {Case{"GC8ii", true}, Case{"19", false}, Case{"II8", false}, Case{"gc8ii", false}}) {
        const Result<bool> outcome = marker_test(shell, test.marker);
        ASSERT_TRUE(outcome.ok());
        EXPECT_EQ(outcome.value(), test.already) << test.marker;
    }
    // Each test calls probe once, in order, and the recorded calls show the ".txt" suffix added by
    // marker_test.
    EXPECT_EQ(recorded.calls, (std::vector<std::string>{"probe GC8ii.txt", "probe 19.txt",
                                                        "probe II8.txt", "probe gc8ii.txt"}));
}

// Each command group is run on a fresh shell, so the lines compared are that group's alone and in
// the order given.
TEST_F(SetupTest, EveryCommandGroupRunsItsLinesInOrder) {
    struct Case {
        std::string_view name;
        std::function<Status(Shell&)> run;
        std::vector<std::string> lines;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"British base", [](Shell& s) { return run_base_copy(s, BaseSet::British); },
         {"del *.?qm", "del *.txt", R"(copy side\allied\*.* ..)", R"(copy nation\british\*.* ..)"}},
        {"French base", [](Shell& s) { return run_base_copy(s, BaseSet::French); },
         {"del *.?qm", "del *.txt", R"(copy side\allied\*.* ..)", R"(copy nation\french\*.* ..)"}},
        {"Axis base", [](Shell& s) { return run_base_copy(s, BaseSet::Axis); },
         {"del *.?qm", "del *.txt", R"(copy side\axis\*.* ..)", R"(copy nation\german\*.* ..)"}},
        {"no type", [](Shell& s) { return run_type_copy(s, TypeSet::None); }, {}},
        {"fighter", [](Shell& s) { return run_type_copy(s, TypeSet::Fighter); },
         {R"(copy type\fighter\*.* ..)"}},
        {"bomber", [](Shell& s) { return run_type_copy(s, TypeSet::Bomber); },
         {R"(copy type\bomber\*.* ..)"}},
        // The Allied form's ".dat" line spells "sqn" in small letters; the marker's line is last.
        {"Allied 19", [](Shell& s) { return run_squadron_copy(s, CopyForm::Allied, "19"); },
         {R"(copy sqn\19Sqn\*.mnu ..)", R"(copy sqn\19Sqn\*.?qm)", R"(copy sqn\19Sqn\*.pic ..)",
          R"(copy sqn\19sqn\*.dat ..)", R"(copy sqn\19Sqn\*.txt)"}},
        {"Allied 264", [](Shell& s) { return run_squadron_copy(s, CopyForm::Allied, "264"); },
         {R"(copy sqn\264Sqn\*.mnu ..)", R"(copy sqn\264Sqn\*.?qm)", R"(copy sqn\264Sqn\*.pic ..)",
          R"(copy sqn\264sqn\*.dat ..)", R"(copy sqn\264Sqn\*.txt)"}},
        {"folder gc8ii", [](Shell& s) { return run_squadron_copy(s, CopyForm::Folder, "gc8ii"); },
         {R"(copy sqn\gc8ii\*.mnu ..)", R"(copy sqn\gc8ii\*.?qm)", R"(copy sqn\gc8ii\*.pic ..)",
          R"(copy sqn\gc8ii\*.dat ..)", R"(copy sqn\gc8ii\*.txt)"}},
        {"folder ab1", [](Shell& s) { return run_squadron_copy(s, CopyForm::Folder, "ab1"); },
         {R"(copy sqn\ab1\*.mnu ..)", R"(copy sqn\ab1\*.?qm)", R"(copy sqn\ab1\*.pic ..)",
          R"(copy sqn\ab1\*.dat ..)", R"(copy sqn\ab1\*.txt)"}},
        // The Axis form copies no ".dat" files.
        {"Axis JG52", [](Shell& s) { return run_squadron_copy(s, CopyForm::Axis, "JG52"); },
         {R"(copy sqn\JG52\*.mnu ..)", R"(copy sqn\JG52\*.?qm)", R"(copy sqn\JG52\*.pic ..)",
          R"(copy sqn\JG52\*.txt)"}},
        {"restore 19Sqn", [](Shell& s) { return run_slot_restore(s, "19Sqn"); },
         {"del *.?qm", R"(copy sqn\19Sqn\*.?qm)"}},
        {"restore gc8ii", [](Shell& s) { return run_slot_restore(s, "gc8ii"); },
         {"del *.?qm", R"(copy sqn\gc8ii\*.?qm)"}},
        {"restore jg52", [](Shell& s) { return run_slot_restore(s, "jg52"); },
         {"del *.?qm", R"(copy sqn\jg52\*.?qm)"}},
        {"file copy AB1", [](Shell& s) {
             // Designated initialisers leave pause_seconds at 2 and page_note at None; only the
             // base, type and copy fields matter to run_file_copy. The expected ten lines are the
             // French base, the bomber type and the folder form joined in that order.
             return run_file_copy(s, {.code = "AB1", .marker_name = "AB1", .base_set = BaseSet::French,
                                      .type_set = TypeSet::Bomber, .copy_form = CopyForm::Folder,
                                      .copy_name = "ab1", .slot_folder = "ab1"}); },
         {"del *.?qm", "del *.txt", R"(copy side\allied\*.* ..)", R"(copy nation\french\*.* ..)",
          R"(copy type\bomber\*.* ..)", R"(copy sqn\ab1\*.mnu ..)", R"(copy sqn\ab1\*.?qm)",
          R"(copy sqn\ab1\*.pic ..)", R"(copy sqn\ab1\*.dat ..)", R"(copy sqn\ab1\*.txt)"}},
    };
    // clang-format on
    for (const Case& test : cases) {
        RecordingShell fresh;
        ASSERT_TRUE(test.run(fresh).ok()) << test.name;
        EXPECT_EQ(fresh.lines, test.lines) << test.name;
    }
}

// The timeline of a set-up: the announce, the marker's probe, the notice, the command lines and,
// after the setting-up notice, the done notice; every pause of the same length.
std::vector<std::string> setup_timeline(std::string_view squad, int ticks, std::string_view marker,
                                        std::string_view notice,
                                        const std::vector<std::string>& lines) {
    // The probe happens between the announce pause and the notice pause, so the marker is tested
    // only after the first screen has been shown.
    std::vector<std::string> events = {pause(squad, will_load, ticks),
                                       "probe " + std::string(marker), pause(squad, notice, ticks)};
    // Every command line is expected after the notice pause has ended, which is why the notices
    // that precede commands clear the screen.
    for (const std::string& line : lines) {
        events.push_back("run " + line);
    }
    // Only the full path ends with a done notice; the already path ends after the slot-restore
    // lines.
    if (notice == setting_up) {
        events.push_back(pause(squad, set_up, ticks));
    }
    return events;
}

// No marker content is set, so the probe of "19.txt" answers false and the full path runs:
// announce, setting-up notice, ten command lines, done notice.
TEST_F(SetupTest, TheFullPathOfAnAlliedSquadron) {
    const Result<SetupOutcome> outcome = run_squadron_setup(console, shell, no19_setup);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.value(), SetupOutcome::SetUpNow);

    // Three screens of two seconds (36 ticks); every command line runs on a black window.
    EXPECT_EQ(timeline.events,
              setup_timeline(no19_squad, 36, "19.txt", setting_up,
                             {"del *.?qm", "del *.txt", R"(copy side\allied\*.* ..)",
                              R"(copy nation\british\*.* ..)", R"(copy type\fighter\*.* ..)",
                              R"(copy sqn\19Sqn\*.mnu ..)", R"(copy sqn\19Sqn\*.?qm)",
                              R"(copy sqn\19Sqn\*.pic ..)", R"(copy sqn\19sqn\*.dat ..)",
                              R"(copy sqn\19Sqn\*.txt)"}));
    // One screen per pause: announce, setting-up notice and done notice, none carrying a note
    // since No.19's page note is None.
    ASSERT_EQ(timeline.screens.size(), 3U);
    EXPECT_EQ(timeline.screens[0], screen(no19_header, {}, will_load_row));
    EXPECT_EQ(timeline.screens[1], screen(no19_header, {}, setting_up_row));
    EXPECT_EQ(timeline.screens[2], screen(no19_header, {}, set_up_row));

    // The done notice is not cleared: the phase page that follows clears it.
    EXPECT_EQ(testing::window_text(console.text_screen()), screen(no19_header, {}, set_up_row));
    EXPECT_EQ(console.colours(), hidden_colours);
}

// With "19.txt" holding content the already path runs. Only the slot restore runs, deleting the
// slot files and copying them back from the 19Sqn folder.
TEST_F(SetupTest, TheAlreadySetUpPathOfAnAlliedSquadron) {
    recorded.marker_contents = {{"19.txt", true}};
    const Result<SetupOutcome> outcome = run_squadron_setup(console, shell, no19_setup);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.value(), SetupOutcome::AlreadySetUp);

    EXPECT_EQ(timeline.events, setup_timeline(no19_squad, 36, "19.txt", already,
                                              {"del *.?qm", R"(copy sqn\19Sqn\*.?qm)"}));
    // Two screens only, and the window is left black because the already notice clears the screen
    // after its pause.
    ASSERT_EQ(timeline.screens.size(), 2U);
    EXPECT_EQ(timeline.screens[0], screen(no19_header, {}, will_load_row));
    EXPECT_EQ(timeline.screens[1], screen(no19_header, {}, already_row));
    EXPECT_TRUE(testing::window_is_black(console.text_screen()));
    EXPECT_EQ(console.colours(), hidden_colours);
}

// GC II/8 probes "GC8ii.txt" while its copy lines use the folder name "gc8ii": the marker name and
// the copy name are separate parameters.
TEST_F(SetupTest, TheFrenchFolderFormAndItsOwnMarkerName) {
    ASSERT_TRUE(run_squadron_setup(console, shell, gc8ii_setup).ok());
    EXPECT_EQ(timeline.events,
              setup_timeline(gc8ii_squad, 36, "GC8ii.txt", setting_up,
                             {"del *.?qm", "del *.txt", R"(copy side\allied\*.* ..)",
                              R"(copy nation\french\*.* ..)", R"(copy type\fighter\*.* ..)",
                              R"(copy sqn\gc8ii\*.mnu ..)", R"(copy sqn\gc8ii\*.?qm)",
                              R"(copy sqn\gc8ii\*.pic ..)", R"(copy sqn\gc8ii\*.dat ..)",
                              R"(copy sqn\gc8ii\*.txt)"}));
    ASSERT_EQ(timeline.screens.size(), 3U);
    // The squad row of the second screen. The accented letter takes one column, so the bar still
    // lands at column 75 with eight blanks before it.
    EXPECT_EQ(timeline.screens[1][1],
              "   ║ Squad   : GC II/8 Groupement de Chasse 25 ZOAN Armée de l'Air        ║");

    // The timeline is reset so the second run's events are compared alone; the console and shell
    // carry over, with the marker now holding content.
    timeline = {};
    recorded.marker_contents = {{"GC8ii.txt", true}};
    ASSERT_TRUE(run_squadron_setup(console, shell, gc8ii_setup).ok());
    EXPECT_EQ(timeline.events, setup_timeline(gc8ii_squad, 36, "GC8ii.txt", already,
                                              {"del *.?qm", R"(copy sqn\gc8ii\*.?qm)"}));
}

// StG2 pauses three seconds, giving 55 ticks per pause, and its Axis base has no type copy, so the
// eight command lines run straight from the nation files into the squadron copy.
TEST_F(SetupTest, AnAxisUnitWithItsPageNoteOnTheFullPath) {
    ASSERT_TRUE(run_squadron_setup(console, shell, stg2_setup).ok());
    // Three seconds are 55 ticks; the Axis form has four lines and there is no type copy.
    EXPECT_EQ(timeline.events,
              setup_timeline(stg2_squad, 55, "STG2.txt", setting_up,
                             {"del *.?qm", "del *.txt", R"(copy side\axis\*.* ..)",
                              R"(copy nation\german\*.* ..)", R"(copy sqn\STG2\*.mnu ..)",
                              R"(copy sqn\STG2\*.?qm)", R"(copy sqn\STG2\*.pic ..)",
                              R"(copy sqn\STG2\*.txt)"}));
    // The note shows on the two notices, never on the announce screen.
    ASSERT_EQ(timeline.screens.size(), 3U);
    // The announce screen never carries the page note; show_announce takes no note at all, while
    // both notices print it between header and status row.
    EXPECT_EQ(timeline.screens[0], screen(stg2_header, {}, will_load_row));
    EXPECT_EQ(timeline.screens[1], screen(stg2_header, stg2_note, setting_up_row));
    EXPECT_EQ(timeline.screens[2], screen(stg2_header, stg2_note, set_up_row));
}

// On the already path the restore uses the slot folder "stg2", in small letters, while the full
// path copies from "STG2"; the expected lines keep each spelling.
TEST_F(SetupTest, AnAxisUnitWithItsPageNoteWhenAlreadySetUp) {
    recorded.marker_contents = {{"STG2.txt", true}};
    ASSERT_TRUE(run_squadron_setup(console, shell, stg2_setup).ok());
    EXPECT_EQ(timeline.events, setup_timeline(stg2_squad, 55, "STG2.txt", already,
                                              {"del *.?qm", R"(copy sqn\stg2\*.?qm)"}));
    ASSERT_EQ(timeline.screens.size(), 2U);
    EXPECT_EQ(timeline.screens[0], screen(stg2_header, {}, will_load_row));
    EXPECT_EQ(timeline.screens[1], screen(stg2_header, stg2_note, already_row));
}

// Each screen is checked alone. The timeline is reset and plain colours set first, so the ending
// hidden colours come from the call itself.
TEST_F(SetupTest, TheAnnounceAndNoticesOneByOne) {
    struct Case {
        std::string_view name;
        std::function<Status(Console&)> show;
        std::vector<std::string> shown;
        bool cleared;
    };
    const std::vector<Case> cases = {
        {"announce", [](Console& c) { return show_announce(c, "19", 2); },
         screen(no19_header, {}, will_load_row), false},
        {"already", [](Console& c) { return show_notice(c, "19", PageNote::None, "ALREADY", 2); },
         screen(no19_header, {}, already_row), true},
        {"setting up",
         [](Console& c) { return show_notice(c, "STG2", PageNote::DiveSiren, "SETTINGUP", 3); },
         screen(stg2_header, stg2_note, setting_up_row), true},
        {"done", [](Console& c) { return show_notice(c, "STG2", PageNote::DiveSiren, "SETUP", 3); },
         screen(stg2_header, stg2_note, set_up_row), false},
    };
    // Cleared notices must leave a black window with the cursor back on row 1. The announce and
    // done notices must still show exactly what was drawn.
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.name));
        timeline = {};
        console.set_colours(plain_colours);
        ASSERT_TRUE(test.show(console).ok());
        ASSERT_EQ(timeline.screens.size(), 1U);
        EXPECT_EQ(timeline.screens[0], test.shown);
        EXPECT_EQ(console.colours(), hidden_colours);
        if (test.cleared) {
            EXPECT_TRUE(testing::window_is_black(console.text_screen()));
            EXPECT_EQ(console.cursor_row(), 1);
        } else {
            EXPECT_EQ(testing::window_text(console.text_screen()), test.shown);
        }
    }
}

// A key pressed at tick 10 cuts the two-second announce pause short, while the two later pauses
// run their full 36 ticks each, giving 82.
TEST_F(SetupTest, AKeyPressedDuringAPauseEndsItAndWaitsForTheNextPrompt) {
    frontend.keyboard.press(character_key('2'), Ticks{10});
    ASSERT_TRUE(run_squadron_setup(console, shell, no19_setup).ok());
    // The announce pause ended at tick 10; the two later pauses ran their full length.
    EXPECT_EQ(frontend.now(), 10 + 36 + 36);
    // The key is left in the keyboard buffer rather than consumed, so the next prompt receives it.
    ASSERT_EQ(console.keyboard_buffer().size(), 1U);
    EXPECT_EQ(console.keyboard_buffer().front(), character_key('2'));
}

// A shell whose nth command line is the fatal error of a missing interpreter.
class FailingShell final : public Shell {
public:
    // failing_line counts run calls from 1, since each line is recorded before the count is
    // compared.
    explicit FailingShell(int failing_line) : m_failing_line(failing_line) {}
    std::vector<std::string> lines;
    // Returns a fatal stop on the counted line only; earlier lines succeed, and the set-up is
    // expected to stop before any later one.
    Status run(std::string_view command_line) override {
        lines.emplace_back(command_line);
        if (static_cast<int>(lines.size()) == m_failing_line) {
            return Stop::fatal(FatalError::IllegalFunctionCall, {});
        }
        return {};
    }
    Status change_directory(std::string_view) override { return {}; }
    // The probe always answers false, so every run takes the full path and reaches the file-copy
    // lines.
    Result<bool> probe(std::string_view) override { return false; }
    bool file_exists(std::string_view) override { return true; }
    Status replace_file(const FileReplacement&) override { return {}; }
    bool remove_file(std::string_view) override { return true; }

private:
    int m_failing_line;
};

TEST_F(SetupTest, AFatalCommandLineEndsTheSetUpAtOnce) {
    for (const int failing : {1, 4, 5, 7}) {
        FailingShell failing_shell(failing);
        timeline = {};
        const Result<SetupOutcome> outcome = run_squadron_setup(console, failing_shell, no19_setup);
        ASSERT_FALSE(outcome.ok()) << failing;
        EXPECT_EQ(outcome.stop().kind, StopKind::Fatal);
        EXPECT_EQ(static_cast<int>(failing_shell.lines.size()), failing);
        // Announce and setting-up notice are the only screens; the fatal stop returns before the
        // done notice is drawn.
        EXPECT_EQ(timeline.screens.size(), 2U) << "no done notice after a failure";
    }
}

}  // namespace
}  // namespace trevalo
