// The Allied squadron menu's twelve flows on the headless front end: screens in order, probes,
// command lines and launch, on both set-up paths, with the special screens of No.37, 110 and 103.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flows/menus_flow_support.hpp"

namespace trevalo::menus_testing {
namespace {

// The timeline event recorded for the Allied squadron menu itself. Every expected list built by
// opening starts with it.
constexpr std::string_view menu_screen =
    "show Squadron Missions: Allied Air Forces | Choose Squadron >> | key";

// One standard Allied squadron: the menu answer, the squad line shown on its screens, the marker
// file whose presence means it is already set up, and the folder names used in the copy lines.
struct SquadronCase {
    const char* answer;
    const char* squad;
    const char* marker;
    const char* nation;      // the base copy's nation folder
    const char* type;        // the type copy's folder
    const char* folder;      // the squadron folder as the slot restore and four copy lines spell it
    const char* dat_folder;  // ... and as the ".dat" copy line spells it
};

// clang-format off
const std::vector<SquadronCase> standard_squadrons = {
    {"1",  "No.19 Squadron 11 Group RAF Fighter Command",           "19.txt",    "british", "fighter", "19Sqn",  "19sqn"},
    {"2",  "No.17 Squadron 11 Group RAF Fighter Command",           "17.txt",    "british", "fighter", "17Sqn",  "17sqn"},
    {"3",  "No.264 Squadron 11 Group RAF Fighter Command",          "264.txt",   "british", "fighter", "264Sqn", "264sqn"},
    {"4",  "No.220 Squadron 16 Group RAF Coastal Command",          "220.txt",   "british", "fighter", "220Sqn", "220sqn"},
    {"5",  "No.801 Squadron Royal Navy Fleet Air Arm",              "801.txt",   "british", "bomber",  "801Sqn", "801sqn"},
    {"6",  "No.825 Squadron Royal Navy Fleet Air Arm",              "825.txt",   "british", "bomber",  "825Sqn", "825sqn"},
    {"9",  "No.1 Squadron 67 Wing Advanced Air Striking Force RAF", "1.txt",     "british", "fighter", "1Sqn",   "1sqn"},
    {"11", "GC II/8 Groupement de Chasse 25 ZOAN Armée de l'Air",   "GC8ii.txt", "french",  "fighter", "gc8ii",  "gc8ii"},
    {"12", "Escadrille AB1 Aéronautique Navale",                    "AB1.txt",   "french",  "bomber",  "ab1",    "ab1"},
};
// clang-format on

std::vector<std::string> file_copy_lines(const SquadronCase& squadron) {
    const std::string folder = squadron.folder;
    // A full set-up in order: delete the slot and text files, copy the side, nation and type files
    // up a level, then copy the squadron's menu, slot, picture, data and text files. Only the slot
    // and text copies have no ".." target.
    return {
        "run del *.?qm",
        "run del *.txt",
        R"(run copy side\allied\*.* ..)",
        std::string(R"(run copy nation\)") + squadron.nation + R"(\*.* ..)",
        std::string(R"(run copy type\)") + squadron.type + R"(\*.* ..)",
        R"(run copy sqn\)" + folder + R"(\*.mnu ..)",
        R"(run copy sqn\)" + folder + R"(\*.?qm)",
        R"(run copy sqn\)" + folder + R"(\*.pic ..)",
        std::string(R"(run copy sqn\)") + squadron.dat_folder + R"(\*.dat ..)",
        R"(run copy sqn\)" + folder + R"(\*.txt)",
    };
}

// History page, announce screen and marker probe: how every Allied flow begins once chosen.
std::vector<std::string> opening(std::string_view squad, std::string_view marker) {
    // The menu, the history page waiting for a key, the announce screen held for 36 ticks, then
    // the probe for the marker file.
    return {
        std::string(menu_screen),
        show(squad, "Press any key to continue...", "key"),
        show(squad, "Mission files will load in a few seconds...", "36 ticks"),
        "probe " + std::string(marker),
    };
}

TEST(AlliedFlowTest, StandardSquadronsOnBothPaths) {
    // Cycles 1, 2, 3 over the eighteen runs. For example, the first squadron gets phases 1 and 2
    // and the second gets 3 and 1, so both paths of a squadron pick different phases.
    int phase = 0;
    for (const SquadronCase& squadron : standard_squadrons) {
        for (const bool already : {false, true}) {
            SCOPED_TRACE(std::string(squadron.answer) +
                         (already ? " already set up" : " set up now"));
            MenuRun run;
            if (already) {
                // Puts the marker in place, so the probe finds it and the flow takes the short
                // path.
                run.set_up_already(squadron.marker);
            }
            phase = phase % 3 + 1;
            // The menu answer, any key at the history page, then the phase number.
            run.typist.answer(squadron.answer).key().answer(std::to_string(phase));
            ASSERT_TRUE(run.allied().ok());

            std::vector<std::string> expected = opening(squadron.squad, squadron.marker);
            // Already set up, only the slot files are deleted and restored. The other eight set-up
            // lines do not run.
            if (already) {
                expected.push_back(
                    show(squadron.squad,
                         "Mission files are already set up: proceding to phase selection...",
                         "36 ticks"));
                expected.emplace_back("run del *.?qm");
                expected.push_back(std::string(R"(run copy sqn\)") + squadron.folder + R"(\*.?qm)");
            } else {
                expected.push_back(show(squadron.squad, "Setting up mission files...", "36 ticks"));
                append(expected, file_copy_lines(squadron));
                expected.push_back(show(squadron.squad,
                                        "Mission files now set up: proceding to phase selection...",
                                        "36 ticks"));
            }
            expected.emplace_back(phase_screen);
            append(expected, phase_lines(phase));
            // Every standard squadron launches the day mode.
            expected.emplace_back("launch day");
            EXPECT_EQ(run.timeline.events, expected);
            // No Allied flow shows a page note: the status line follows the header's blank line.
            for (const auto& screen : run.timeline.screens) {
                // In an eight-row screen the header takes rows 0 to 3. Rows 4 and 6 must therefore
                // be blank around the status line at row 5, and row 7 must be the bottom frame.
                if (screen.size() == 8) {
                    EXPECT_EQ(screen[4], blank);
                    EXPECT_EQ(screen[6], blank);
                    EXPECT_EQ(screen[7], bottom);
                }
            }
        }
    }
}

TEST(AlliedFlowTest, AnswerTypedWithBlanksAroundItSelectsNo19) {
    MenuRun run;
    // The blanks around the answer are ignored when it is matched against the menu numbers.
    run.typist.answer("  1  ").key().answer("1");
    ASSERT_TRUE(run.allied().ok());
    ASSERT_GE(run.timeline.events.size(), 2U);
    // events[1] is the history page, which comes right after the menu event.
    EXPECT_EQ(run.timeline.events[1], show("No.19 Squadron 11 Group RAF Fighter Command",
                                           "Press any key to continue...", "key"));
    EXPECT_EQ(run.timeline.events.back(), "launch day");
}

TEST(AlliedFlowTest, HistoryPageKeyIsTheFirstKeystrokeOfThePhasePrompt) {
    MenuRun run;
    // The history page gets '3' rather than a neutral key, and the phase answer that follows is
    // empty.
    run.typist.answer("2").key(character_key('3')).answer("");
    ASSERT_TRUE(run.allied().ok());
    // The phase prompt already shows the 3 before the user types anything more.
    EXPECT_EQ(run.timeline.screens_ending("Choose Phase >>  3").size(), 1U);
    ASSERT_GE(run.timeline.events.size(), 5U);
    // This phase copy line shows the buffered 3 was taken as the phase answer, with only Enter
    // typed after it.
    EXPECT_EQ(run.timeline.events[run.timeline.events.size() - 5], R"(run copy phase\2jun\*.* ..)");
    EXPECT_EQ(run.timeline.events.back(), "launch day");
}

// The eight rows shared by every night-operations notice: four blanks, the two-row flare note,
// then two blanks.
const std::vector<std::string> flare_note = {
    blank,
    blank,
    blank,
    blank,
    framed("NOTE: the target marker flares available in the loadout are dropped"),
    framed("using the FIRE ROCKET command"),
    blank,
    blank,
};

// A notice page: the squadron header, two message rows, the flare note, the closing status row, a
// blank and the bottom frame. With a five-row header that is 5 + 2 + 8 + 3 = 18 rows.
std::vector<std::string> night_operations_notice(const std::vector<std::string>& header,
                                                 std::string_view first, std::string_view second) {
    std::vector<std::string> rows = header;
    rows.push_back(framed(first));
    rows.push_back(framed(second));
    append(rows, flare_note);
    rows.push_back(framed("Proceding to phase selection..."));
    rows.push_back(blank);
    rows.push_back(bottom);
    return rows;
}

constexpr const char* no37 = "No.37 Squadron 3 Group RAF Bomber Command";
const std::vector<std::string> no37_header = {
    top,
    framed("Squad   : No.37 Squadron 3 Group RAF Bomber Command"),
    framed("Aircraft: Vickers Wellington Mk I"),
    framed("Bases   : 26th May - 4th June Feltwell"),
    blank,
};

// Answer 8 is No.37. After the full set-up it shows its night notice for 73 ticks instead of the
// 36-tick "now set up" screen, then launches night.
TEST(AlliedFlowTest, No37AfterAFullSetUpShowsItsNoticeAndFliesByNight) {
    MenuRun run;
    run.typist.answer("8").key().answer("2");
    ASSERT_TRUE(run.allied().ok());
    std::vector<std::string> expected = opening(no37, "37.txt");
    expected.push_back(show(no37, "Setting up mission files...", "36 ticks"));
    // No.37 runs the same ten set-up lines, here from an inline case with the bomber type folder.
    append(expected, file_copy_lines({"8", no37, "37.txt", "british", "bomber", "37Sqn", "37sqn"}));
    expected.push_back(show(no37, "Proceding to phase selection...", "73 ticks"));
    expected.emplace_back(phase_screen);
    append(expected, phase_lines(2));
    expected.emplace_back("launch night");
    EXPECT_EQ(run.timeline.events, expected);

    const auto notices = run.timeline.screens_ending("Proceding to phase selection...");
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_EQ(notices[0],
              night_operations_notice(no37_header, "Mission files set up.",
                                      "All 37 squadron missions are Nightime operations"));
    // 18 rows is 5 header rows, 2 messages, 8 note rows, then status, blank and bottom.
    EXPECT_EQ(notices[0].size(), 18U);
}

TEST(AlliedFlowTest, No37AlreadySetUpClearsAfterItsNoticeAndFliesByNight) {
    MenuRun run;
    run.set_up_already("37.txt");
    run.typist.answer("8").key().answer("3");
    ASSERT_TRUE(run.allied().ok());
    std::vector<std::string> expected = opening(no37, "37.txt");
    // On the short path the notice takes the place of the "already set up" screen, and the slot
    // restore follows it.
    append(
        expected,
        {
            show(no37, "Proceding to phase selection...", "73 ticks"),
            // Without " ON SHOW": the screen was cleared after the notice, before the slot restore.
            "run del *.?qm",
            R"(run copy sqn\37Sqn\*.?qm)",
            std::string(phase_screen),
        });
    append(expected, phase_lines(3));
    expected.emplace_back("launch night");
    EXPECT_EQ(run.timeline.events, expected);

    const auto notices = run.timeline.screens_ending("Proceding to phase selection...");
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_EQ(notices[0],
              night_operations_notice(no37_header, "Mission files already set up.",
                                      "All 37 squadron missions are Nightime operations"));
}

// A squadron that asks day or night when already set up. Besides the header and file names, it
// carries the texts of the full set-up notice, the start-mode page, the question and the two
// confirmations.
struct DayOrNightSquadron {
    const char* answer;
    const char* squad;
    std::vector<std::string> header;
    // Its squad field is left empty: the flows use only the marker, nation, type and folder
    // fields, and take the squad line from squad above.
    SquadronCase files;
    std::string set_up_first;
    std::string set_up_second;
    std::vector<std::string> start_mode_lines;  // as window rows
    std::string question;                       // as the window row shows it, trimmed
    std::vector<std::string> day_confirmation;
    std::vector<std::string> night_confirmation;
    bool night_confirmation_stays;  // in view while the slot restore runs
};

// No.110 is answer 7. Its start-mode rows end with a blank row, and its night confirmation stays
// on screen during the slot restore.
const DayOrNightSquadron no110 = {
    "7",
    "No.110 Squadron 2 Group RAF Bomber Command",
    {top, framed("Squad   : No.110 Squadron 2 Group RAF Bomber Command"),
     framed("Aircraft: Bristol Blenheim MkIV"), framed("Bases   : 26th May - 4th June Wattisham"),
     blank},
    {"7", "", "110.txt", "british", "bomber", "110Sqn", "110sqn"},
    "Mission files set up. The first mission is a Daytime op, but the",
    "second mission is the only 110 squadron Nightime operation.",
    {framed("Mission files already set up. The next mission may be a night op."),
     framed("No.110 Squadron flew a night mission on 26th May (2nd mission that"),
     framed("day. If you start in the wrong time of day for the mission, just"),
     framed("exit KOV and restart the Manager choosing Daytime or Nightime at the"),
     framed("menu below, as required"), blank},
    "                           Choose Day or Night>>",
    {framed("Mission files already set for Daytime mission."),
     framed("Proceding to phase selection ...")},
    {framed("Mission files already set up for Nightime mission."),
     framed("Proceding to phase selection...")},
    true,
};

// No.103 is answer 10. It has six text rows and no blank, so its start-mode page also comes to 18
// rows; its question puts Night first.
const DayOrNightSquadron no103 = {
    "10",
    "No.103 Squadron 75 Wing Advanced Air Striking Force RAF",
    {top, framed("Squad   : No.103 Squadron 75 Wing Advanced Air Striking Force RAF"),
     framed("Aircraft: Fairey Battle Mk I"),
     framed("Bases   : 26th May-2nd June Rheges,3rd June Ouzouer, 4th June Echimes"), blank},
    {"10", "", "103.txt", "british", "bomber", "103Sqn", "103sqn"},
    "Mission files set up. The first mission is a Daytime op, but",
    "some of the later missions are Nightime operations.",
    {framed("Mission files already set up. The next mission may be a night op."),
     framed("No.103 Squadron flew night missions on 27th May, 29th May, 30th"),
     framed("May, and 2nd June (3rd op that day) and 4th June."),
     framed("If you start in the wrong time of day for the mission, just"),
     framed("exit KOV and restart the Manager choosing Daytime or Nightime at the"),
     framed("menu below, as required")},
    "                        Choose Night or Day>>",
    {framed("Mission files already set for Daytime mission."),
     framed("Proceding to phase selection ...")},
    {framed("Mission files already set for Nightime mission."),
     framed("Proceding to phase selection ...")},
    false,
};

TEST(AlliedFlowTest, DayOrNightSquadronsAfterAFullSetUpFlyByDayWithoutAsking) {
    for (const DayOrNightSquadron* squadron : {&no110, &no103}) {
        SCOPED_TRACE(squadron->answer);
        MenuRun run;
        // After a full set-up no day-or-night question is asked; the single answer 1 goes to phase
        // selection.
        run.typist.answer(squadron->answer).key().answer("1");
        ASSERT_TRUE(run.allied().ok());

        std::vector<std::string> expected = opening(squadron->squad, squadron->files.marker);
        expected.push_back(show(squadron->squad, "Setting up mission files...", "36 ticks"));
        append(expected, file_copy_lines(squadron->files));
        // The notice holds for 73 ticks, as No.37's does, and the flow then flies by day.
        expected.push_back(show(squadron->squad, "Proceding to phase selection...", "73 ticks"));
        expected.emplace_back(phase_screen);
        append(expected, phase_lines(1));
        expected.emplace_back("launch day");
        EXPECT_EQ(run.timeline.events, expected);

        const auto notices = run.timeline.screens_ending("Proceding to phase selection...");
        ASSERT_EQ(notices.size(), 1U);
        EXPECT_EQ(notices[0], night_operations_notice(squadron->header, squadron->set_up_first,
                                                      squadron->set_up_second));
    }
}

// The page drawn before the question: the header, the start-mode rows, the flare note and the two
// numbered choices. That is 5 + 6 + 7 = 18 rows for both squadrons.
std::vector<std::string> start_mode_page(const DayOrNightSquadron& squadron) {
    std::vector<std::string> rows = squadron.header;
    append(rows, squadron.start_mode_lines);
    append(rows, {framed("NOTE: the target marker flares available in the loadout are dropped"),
                  framed("using the FIRE ROCKET command"), blank,
                  framed("1. Start KOV in Daytime Squadron Mission Mode"),
                  framed("2. Start KOV in Nightime Squadron Mission Mode"), blank, bottom});
    return rows;
}

// The page after a valid answer: the header, the chosen confirmation rows, then the bottom frame.
std::vector<std::string> confirmation_page(const DayOrNightSquadron& squadron,
                                           const std::vector<std::string>& lines) {
    std::vector<std::string> rows = squadron.header;
    append(rows, lines);
    rows.push_back(bottom);
    return rows;
}

TEST(AlliedFlowTest, DayOrNightSquadronsAlreadySetUpAskAndFlyAsAnswered) {
    for (const DayOrNightSquadron* squadron : {&no110, &no103}) {
        for (const bool night : {false, true}) {
            SCOPED_TRACE(std::string(squadron->answer) + (night ? " night" : " day"));
            MenuRun run;
            run.set_up_already(squadron->files.marker);
            // 3 is refused; 1.0 counts as 1.
            run.typist.answer(squadron->answer)
                .key()
                .answer("3")
                .answer(night ? "2" : "1.0")
                .answer("2");
            ASSERT_TRUE(run.allied().ok());

            // Leading blanks are dropped because the show event records the question's text, while
            // the screen row keeps its indentation.
            const std::string question =
                squadron->question.substr(squadron->question.find_first_not_of(' '));
            // The confirmation screen's event is keyed by its second row's text, the "Proceding"
            // line.
            const std::string confirmation_end = row_content(night ? squadron->night_confirmation[1]
                                                                   : squadron->day_confirmation[1]);
            // Only No.110's night confirmation is still on the screen while the slots are restored.
            const std::string on_show =
                night && squadron->night_confirmation_stays ? " ON SHOW" : "";
            std::vector<std::string> expected = opening(squadron->squad, squadron->files.marker);
            // The question is shown twice, once before the refused 3 and once after it, then the
            // confirmation holds for 36 ticks.
            append(expected, {
                                 show(squadron->squad, question, "key"),
                                 show(squadron->squad, question, "key"),
                                 show(squadron->squad, confirmation_end, "36 ticks"),
                                 "run del *.?qm" + on_show,
                                 std::string(R"(run copy sqn\)") + squadron->files.folder +
                                     R"(\*.?qm)" + on_show,
                                 std::string(phase_screen),
                             });
            // The last answer, 2, is the phase in all four runs.
            append(expected, phase_lines(2));
            expected.emplace_back(night ? "launch night" : "launch day");
            EXPECT_EQ(run.timeline.events, expected);

            // The start-mode page, an empty row and the question; then the refusal and the
            // question again, below, without the page being drawn again.
            const auto& screens = run.timeline.screens;
            ASSERT_GE(screens.size(), 6U);
            std::vector<std::string> page = start_mode_page(*squadron);
            EXPECT_EQ(page.size(), 18U);
            // An empty row and the question follow the 18-row page, making screens[3] 20 rows.
            page.emplace_back("");
            page.push_back(squadron->question);
            EXPECT_EQ(screens[3], page);
            // The refused 3 stays after the question, followed by the refusal and the question
            // again on the next two rows.
            page.back() += "  3";
            page.emplace_back("Chose 1 OR 2");
            page.push_back(squadron->question);
            EXPECT_EQ(screens[4], page);
            // The confirmation page replaces the whole window rather than continuing below the
            // question.
            EXPECT_EQ(screens[5], confirmation_page(*squadron, night ? squadron->night_confirmation
                                                                     : squadron->day_confirmation));
        }
    }
}

}  // namespace
}  // namespace trevalo::menus_testing
