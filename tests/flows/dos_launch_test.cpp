// Launches of a DOS variant with the real shell services: a stand-in emulator script on PATH
// records the folder and the words it was started with, and chatters on both outputs; the checks
// that refuse before KOV.EXE is touched.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/launcher.hpp"
#include "console/headless_frontend.hpp"
#include "platform/file_copy.hpp"
#include "platform/process.hpp"
#include "shell/system_shell.hpp"
#include "support/stand_in_emulators.hpp"
#include "support/temporary_tree.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

using Words = std::vector<std::string>;

constexpr std::string_view dos_variant = "MZ\x90 a DOS program: never run here";
constexpr std::string_view installed_game = "MZ the game as installed";

// A game directory whose name has a blank, with a DOS variant for the open daytime launch.
class DosLaunchTest : public ::testing::Test {
protected:
    DosLaunchTest() {
        tree.make_folder("my kov/TREVALO");
        tree.write("my kov/KOV.EXE", installed_game);
        tree.write("my kov/SQUADATA/BIN/OPENDAY/KOV.EXE", dos_variant);
        tree.make_folder("bin");
    }

    // A stand-in emulator: writes its folder and each argument on a line of record.txt, chatters,
    // and ends with the status given.
    fs::path stand_in_emulator(std::string_view relative, int exit_status = 0,
                               std::string_view last_words = "more chatter") {
        return testing::write_program(
            tree, relative,
            "#!/bin/sh\n{ pwd; for word in \"$@\"; do printf '%s\\n' \"$word\"; done; } > '" +
                (tree / "record.txt").string() + "'\necho 'sound driver chatter'\necho '" +
                std::string(last_words) + "' >&2\nexit " + std::to_string(exit_status) + "\n");
    }
    EmulatorSettings settings() const { return testing::emulators_in_bin(tree); }
    fs::path log_file() const { return testing::emulator_log(tree); }
    Status launch(EmulatorSettings emulators, GameStart start = GameStart::Start) {
        SystemShell shell(console, ShellSetup{.processes = std::make_unique<SystemProcessRunner>(),
                                              .copier = std::make_unique<SystemFileCopier>(),
                                              .comspec = std::nullopt,
                                              .working_directory = tree / "my kov/TREVALO",
                                              .emulators = std::move(emulators)});
        return launch_game(console, shell, LaunchVariant::OpenDaytime, start);
    }
    Words recorded() const {
        std::istringstream lines(tree.read("record.txt"));
        Words words;
        for (std::string line; std::getline(lines, line);) {
            words.push_back(line);
        }
        return words;
    }
    fs::path game() const { return fs::canonical(tree / "my kov"); }

    testing::TemporaryTree tree;
    testing::WorkingDirectoryGuard working_directory_guard;
    HeadlessFrontend keyboard;
    Console console{keyboard};
};

TEST_F(DosLaunchTest, EachKnownEmulatorGetsItsCommandLineInTheGameDirectory) {
    const Words common = {"-c", "mount c .", "-c", "c:", "-c", "KOV.EXE", "-c", "exit"};
    Words dosbox_x = {"-fastlaunch", "-nopromptfolder"};
    dosbox_x.insert(dosbox_x.end(), common.begin(), common.end());
    const std::pair<std::string_view, Words> cases[] = {
        {"dosbox-staging", common},
        {"dosbox-x", dosbox_x},
        {"dosbox", common},
    };
    for (const auto& [name, words] : cases) {
        fs::remove_all(tree / "bin");
        stand_in_emulator("bin/" + std::string(name));
        ASSERT_TRUE(launch(settings()).ok()) << name;
        Words expected = {game().string()};
        expected.insert(expected.end(), words.begin(), words.end());
        EXPECT_EQ(recorded(), expected) << name;
        EXPECT_EQ(tree.read("my kov/KOV.EXE"), dos_variant);
        // The chatter went to the log, and the game and data directories hold nothing new.
        EXPECT_EQ(tree.read("state/trevalo/emulator.log"), "sound driver chatter\nmore chatter\n");
        EXPECT_EQ(tree.names("my kov"), (Words{"KOV.EXE", "SQUADATA", "TREVALO"}));
        EXPECT_TRUE(tree.names("my kov/TREVALO").empty());
    }
    EXPECT_EQ(keyboard.suspends(), 3);
    EXPECT_EQ(keyboard.resumes(), 3);
}

TEST_F(DosLaunchTest, TrevaloEmulatorIsSplitIntoWordsWithPathsWithBlanksKeptWhole) {
    stand_in_emulator("bin/dosbox");  // on PATH, but the template wins
    stand_in_emulator("my emulators/run it");
    EmulatorSettings emulators = settings();
    emulators.command_template = "'" + (tree / "my emulators/run it").string() +
                                 "' --mount {dir} --run \"{line}\" {program} '{dir' x}";
    emulators.has_display = false;  // the user's own emulator is taken as given
    ASSERT_TRUE(launch(emulators).ok());
    EXPECT_EQ(recorded(), (Words{game().string(), "--mount", game().string(), "--run", "KOV.EXE",
                                 (game() / "KOV.EXE").string(), "{dir", "x}"}));
}

TEST_F(DosLaunchTest, WithoutADisplayOrAnEmulatorKovExeIsLeftAsItWas) {
    stand_in_emulator("bin/dosbox");
    EmulatorSettings no_display = settings();
    no_display.has_display = false;
    EmulatorSettings no_emulator = settings();
    no_emulator.search_path = (tree / "empty").string();
    EmulatorSettings bad_template = settings();
    bad_template.command_template = "dosbox -c 'mount c {dir}'";
    const std::pair<EmulatorSettings, std::string_view> cases[] = {
        {no_display,
         "SQUADATA\\BIN\\OPENDAY\\KOV.EXE is a DOS program, and dosbox needs a graphical display"},
        {no_emulator,
         "SQUADATA\\BIN\\OPENDAY\\KOV.EXE is a DOS program, and no DOS emulator was found"},
        {bad_template,
         "SQUADATA\\BIN\\OPENDAY\\KOV.EXE is a DOS program, and TREVALO_EMULATOR cannot be used"},
    };
    for (const auto& [emulators, message] : cases) {
        const Status status = launch(emulators);
        ASSERT_FALSE(status.ok()) << message;
        EXPECT_EQ(status.stop().kind, StopKind::CannotStart);
        EXPECT_TRUE(status.stop().detail.starts_with(message)) << status.stop().detail;
        EXPECT_EQ(tree.read("my kov/KOV.EXE"), installed_game);
        EXPECT_FALSE(tree.exists("record.txt"));
    }
}

// A front end that starts the emulator itself gets the DOS variant in place, with no emulator or
// display here to start it.
TEST_F(DosLaunchTest, LeftToTheCallerTheVariantIsPutInPlaceWithoutAnEmulator) {
    stand_in_emulator("bin/dosbox");
    EmulatorSettings no_emulator = settings();
    no_emulator.search_path = (tree / "empty").string();
    no_emulator.has_display = false;
    ASSERT_TRUE(launch(no_emulator, GameStart::LeaveToCaller).ok());
    EXPECT_EQ(tree.read("my kov/KOV.EXE"), dos_variant);
    EXPECT_FALSE(tree.exists("record.txt"));
    EXPECT_EQ(keyboard.suspends(), 0);
}

TEST_F(DosLaunchTest, AnEmulatorThatFailsStopsTheRunAndNamesItsLog) {
    const std::string log_note = "; its messages are in " + log_file().string();
    const std::string gave_up = "Exit to error: Could not open X11 display";
    struct Case {
        int exit_status;
        std::string_view last_words;
        bool from_template;
        std::string message;  // empty: the game counts as having run
    };
    const Case cases[] = {
        {1, "more chatter", false,
         "KOV.EXE is a DOS program, and the emulator dosbox ended with status 1" + log_note},
        {128 + 6, "more chatter", false,
         "KOV.EXE is a DOS program, and the emulator dosbox ended with status 134" + log_note},
        // DOSBox ends with status 0 when it cannot open its window; its log says so.
        {0, gave_up, false,
         "KOV.EXE is a DOS program, and the emulator dosbox gave up: Could not open X11 display" +
             log_note},
        {0, "Exit to error:", false,
         "KOV.EXE is a DOS program, and the emulator dosbox gave up" + log_note},
        {0, " Exit to error: later", false, ""},
        // The user's own emulator is judged by its status alone.
        {0, gave_up, true, ""},
    };
    for (const Case& test : cases) {
        stand_in_emulator("bin/dosbox", test.exit_status, test.last_words);
        EmulatorSettings emulators = settings();
        if (test.from_template) {
            emulators.command_template = "dosbox {line}";
        }
        const Status status = launch(emulators);
        EXPECT_EQ(tree.read("state/trevalo/emulator.log"),
                  "sound driver chatter\n" + std::string(test.last_words) + "\n");
        if (test.message.empty()) {
            EXPECT_TRUE(status.ok()) << test.last_words;
            continue;
        }
        ASSERT_FALSE(status.ok()) << test.last_words;
        EXPECT_EQ(status.stop().kind, StopKind::CannotStart);
        EXPECT_EQ(status.stop().detail, test.message);
    }
}

}  // namespace
}  // namespace trevalo
