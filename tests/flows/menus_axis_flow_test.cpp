// The Axis squadron menu's eight flows on the headless front end: screens in order, probes,
// command lines and launch on both set-up paths, STG2's dive-siren note, the night fighters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flows/menus_flow_support.hpp"

namespace trevalo::menus_testing {
namespace {

// The first event of every run: the Axis menu screen, answered by a keystroke.
constexpr std::string_view menu_screen =
    "show Squadron Missions: Axis Air Forces | Choose Gruppe >> | key";

// One row per menu choice: the squadron screen it shows, the folders it copies from, the launch it
// ends on, and whether its notices carry the dive-siren note.
struct UnitCase {
    const char* choice;
    const char* squad;
    // Used both as the probed marker name (code + ".txt") and in the full set-up's copy lines.
    const char* code;         // the marker's stem and the copy lines' folder, in capitals
    const char* slot_folder;  // the slot restore's folder, in small letters
    const char* launch;
    // Set only on the STG2 row; checked against each notice screen's row count and content below.
    bool dive_siren;
};

// clang-format off
const std::vector<UnitCase> units = {
    {"1", "II./JG52 V Fliegercorps Luftflotte 3 Luftwaffe",          "JG52", "jg52", "launch day",   false},
    {"2", "II./JG26 Jadgdfleigerfuhurer 2 Luftflotte 2 Luftwaffe",   "JG26", "jg26", "launch day",   false},
    {"3", "III./JG3 Jadgdfleigerfuhurer 2 Luftflotte 2 Luftwaffe",   "JG3",  "jg3",  "launch day",   false},
    {"4", "II./ZG26 Jadgdfleigerfuhurer 2 Luftflotte 2 Luftwaffe",   "ZG26", "zg26", "launch day",   false},
    {"5", "I./ZG52 V Fleigercorps Luftflotte 3 Luftwaffe",           "ZG52", "zg52", "launch day",   false},
    {"6", "IV(N)./JG2 Jagdfleigerfuhrer DB Luftflotte 3 Luftwaffe",  "JG2",  "jg2",  "launch night", false},
    {"7", "Stab I./ZG1 (NVS) Jafu 2 Luftflotte 2 Luftwaffe",         "ZG1",  "zg1",  "launch night", false},
    {"8", "III./StG2 VIII Fleigercorps Luftflotte 2 Luftwaffe",      "STG2", "stg2", "launch day",   true},
};
// clang-format on

const std::vector<std::string> dive_siren_note = {
    framed("For greater immersion the Dive Siren can be activated by selecting"),
    framed("the third (unused) gun group (Key S) and using the trigger."),
};

TEST(AxisFlowTest, EveryUnitOnBothPaths) {
    // Carried across all sixteen runs (eight units, two paths each) so every phase answer is used:
    // 0%3+1 gives 1, then 2, 3, 1, 2 and so on.
    int phase = 0;
    for (const UnitCase& unit : units) {
        for (const bool already : {false, true}) {
            SCOPED_TRACE(std::string(unit.code) + (already ? " already set up" : " set up now"));
            MenuRun run;
            const std::string code = unit.code;
            // Placing the marker before the run makes the probe find it, so the flow takes the
            // short restore path.
            if (already) {
                run.set_up_already(code + ".txt");
            }
            phase = phase % 3 + 1;
            // Answers, in order: the unit's menu choice, a key for the "Press any key" screen,
            // then the phase number.
            run.typist.answer(unit.choice).key().answer(std::to_string(phase));
            ASSERT_TRUE(run.axis().ok());

            // The prefix both paths share, ending with the marker probe that picks the path.
            std::vector<std::string> expected = {
                std::string(menu_screen),
                show(unit.squad, "Press any key to continue...", "key"),
                show(unit.squad, "Mission files will load in a few seconds...", "55 ticks"),
                "probe " + code + ".txt",
            };
            // Already set up: only the slot files are cleared and restored, from the small-letter
            // slot folder.
            if (already) {
                append(expected,
                       {
                           show(unit.squad,
                                "Mission files are already set up: proceding to phase selection...",
                                "55 ticks"),
                           "run del *.?qm",
                           std::string(R"(run copy sqn\)") + unit.slot_folder + R"(\*.?qm)",
                       });
            } else {
                // Fresh set-up: old slot and text files are deleted, then the side, nation and
                // squadron files are copied in, using the capitalised code.
                append(expected,
                       {
                           show(unit.squad, "Setting up mission files...", "55 ticks"),
                           "run del *.?qm",
                           "run del *.txt",
                           R"(run copy side\axis\*.* ..)",
                           R"(run copy nation\german\*.* ..)",
                           R"(run copy sqn\)" + code + R"(\*.mnu ..)",
                           R"(run copy sqn\)" + code + R"(\*.?qm)",
                           R"(run copy sqn\)" + code + R"(\*.pic ..)",
                           R"(run copy sqn\)" + code + R"(\*.txt)",
                           show(unit.squad,
                                "Mission files now set up: proceding to phase selection...",
                                "55 ticks"),
                       });
            }
            // Both paths then meet at phase selection, that phase's lines, and the unit's day or
            // night launch.
            expected.emplace_back(phase_screen);
            append(expected, phase_lines(phase));
            expected.emplace_back(unit.launch);
            EXPECT_EQ(run.timeline.events, expected);

            // The dive-siren note stands between the header and the status line of STG2's
            // notices, never on an announce screen and never for another unit.
            const auto& screens = run.timeline.screens;
            // Screens 0 to 2 are the menu, the squadron screen and the load announcement; notices
            // start at index 3.
            ASSERT_GE(screens.size(), 4U);
            // The announcement keeps 8 rows even for STG2, with its message on row 5.
            EXPECT_EQ(screens[2].size(), 8U);
            EXPECT_EQ(row_content(screens[2][5]), "Mission files will load in a few seconds...");
            // The restore path shows one notice ("already set up"); the fresh path shows two
            // ("Setting up" then "now set up").
            const std::size_t notice_count = already ? 1 : 2;
            for (std::size_t index = 3; index < 3 + notice_count; ++index) {
                const auto& notice = screens[index];
                if (unit.dive_siren) {
                    // The note adds two rows: a blank at row 4, then the note at rows 5 and 6.
                    ASSERT_EQ(notice.size(), 10U);
                    EXPECT_EQ(notice[4], blank);
                    EXPECT_EQ(std::vector<std::string>(notice.begin() + 5, notice.begin() + 7),
                              dive_siren_note);
                } else {
                    ASSERT_EQ(notice.size(), 8U);
                    EXPECT_EQ(notice[4], blank);
                }
                // Whether or not the note is present, the frame's bottom stays last.
                EXPECT_EQ(notice.back(), bottom);
            }
        }
    }
}

// The choice is read as a number, so "1.0", "+8" and " 7 " select units 1, 8 and 7; event 1 names
// the squadron each one reached.
TEST(AxisFlowTest, ChoiceIsComparedAsANumber) {
    struct Case {
        const char* typed;
        const char* squad;
    };
    const Case cases[] = {
        {"1.0", "II./JG52 V Fliegercorps Luftflotte 3 Luftwaffe"},
        {"+8", "III./StG2 VIII Fleigercorps Luftflotte 2 Luftwaffe"},
        {" 7 ", "Stab I./ZG1 (NVS) Jafu 2 Luftflotte 2 Luftwaffe"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed);
        MenuRun run;
        run.typist.answer(test.typed).key().answer("1");
        ASSERT_TRUE(run.axis().ok());
        ASSERT_GE(run.timeline.events.size(), 2U);
        EXPECT_EQ(run.timeline.events[1], show(test.squad, "Press any key to continue...", "key"));
    }
}

TEST(AxisFlowTest, HistoryPageKeyIsTheFirstKeystrokeOfThePhasePrompt) {
    MenuRun run;
    // Unit 6 flies by night; its '1' keystroke on the "Press any key" screen carries into the
    // phase prompt, and the empty answer then confirms it.
    run.typist.answer("6").key(character_key('1')).answer("");
    ASSERT_TRUE(run.axis().ok());
    // Exactly one screen shows the prompt with that '1' already typed.
    EXPECT_EQ(run.timeline.screens_ending("Choose Phase >>  1").size(), 1U);
    ASSERT_GE(run.timeline.events.size(), 5U);
    // The phase copy stands five events from the end; its 26may folder shows that phase 1 was
    // chosen.
    EXPECT_EQ(run.timeline.events[run.timeline.events.size() - 5],
              R"(run copy phase\26may\*.* ..)");
    EXPECT_EQ(run.timeline.events.back(), "launch night");
}

}  // namespace
}  // namespace trevalo::menus_testing
