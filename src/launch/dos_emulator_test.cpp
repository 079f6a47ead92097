// Finding the DOS emulator: the template's words and placeholders, the known emulators' order on
// PATH, the display they need, and the settings read from the environment.
#include "launch/dos_emulator.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "support/temporary_tree.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

using Words = std::vector<std::string>;

// No shell is involved: the split only handles blanks, quotes and backslashes.
TEST(DosEmulatorTest, SplitsATemplateIntoWordsWithoutAShell) {
    struct Case {
        std::string_view text;
        Words words;
    };
    const Case cases[] = {
        {"dosbox {line}", {"dosbox", "{line}"}},
        {"  dosbox\t-exit   {dir}  ", {"dosbox", "-exit", "{dir}"}},
        {"'/opt/my emu/dosbox' -c \"mount c .\" {line}",
         {"/opt/my emu/dosbox", "-c", "mount c .", "{line}"}},
        {R"(emu a\ b "q\"uote" "back\\slash" "keep\n" 'it''s')",
         {"emu", "a b", "q\"uote", "back\\slash", "keep\\n", "its"}},
        {"emu '' \"\"", {"emu", "", ""}},
        {"emu $HOME `date` ;", {"emu", "$HOME", "`date`", ";"}},  // nothing a shell would expand
        {"emu '{dir}' {program}", {"emu", "{dir}", "{program}"}},
    };
    // An unexpected refusal prints the template and the reason from error.
    for (const Case& test : cases) {
        std::string error;
        const auto words = split_command_template(test.text, error);
        ASSERT_TRUE(words.has_value()) << test.text << ": " << error;
        EXPECT_EQ(*words, test.words) << test.text;
    }
}

// Each refusal gives no words and the exact message; a placeholder inside quotes or after '=' is
// still part of a longer word.
TEST(DosEmulatorTest, RefusesATemplateItCannotReadWithTheReason) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"emu 'open", "a single quote is not closed"},
        {"emu \"open", "a double quote is not closed"},
        {"   ", "it names no program"},
        {"emu -c \"mount c {dir}\"",
         "{dir} must stand as a word of its own, not inside \"mount c {dir}\""},
        {"emu --run={line}", "{line} must stand as a word of its own, not inside \"--run={line}\""},
    };
    for (const auto& [text, reason] : cases) {
        std::string error;
        EXPECT_FALSE(split_command_template(text, error).has_value()) << text;
        EXPECT_EQ(error, reason) << text;
    }
}

// Placeholders are matched as whole, exact words, so the blank inside "/games/my kov" survives
// within one argument, and "{DIR}" and "{}" stay as they are.
TEST(DosEmulatorTest, FillsPlaceholdersOnlyWhereTheyAreWholeWords) {
    const Words filled =
        fill_placeholders({"{dir}", "-c", "{line}", "{program}", "{DIR}", "{}"}, "/games/my kov",
                          "KOV.EXE -nosound", "/games/my kov/KOV.EXE");
    EXPECT_EQ(filled, (Words{"/games/my kov", "-c", "KOV.EXE -nosound", "/games/my kov/KOV.EXE",
                             "{DIR}", "{}"}));
}

// A PATH of invented folders and the programs in them, checked without touching the disk.
// The tests' invented paths are POSIX ones: on Windows a path from the root gains the current
// drive's letter, and its separators may be either, which this takes away again.
std::string portable(const fs::path& file) {
    // generic_string uses forward slashes on every system; on POSIX root_name is empty and the
    // text comes back unchanged.
    std::string text = file.generic_string();
    const std::string drive = fs::current_path().root_name().generic_string();
    // E.g. "C:/usr/games/dosbox" loses "C:" and then compares equal to "/usr/games/dosbox".
    if (!drive.empty() && text.starts_with(drive)) {
        text.erase(0, drive.size());
    }
    return text;
}

// Used as is_program: a file counts as a program only when its portable text is in programs, so no
// file on disk is touched.
struct FakePath {
    std::set<std::string> programs;
    bool operator()(const fs::path& file) const { return programs.contains(portable(file)); }
};

// Settings with a display and POSIX conventions, so only the search path and the programs decide a
// test; no template and no start folder.
EmulatorSettings on_path(std::string search_path) {
    return {.command_template = std::nullopt,
            .search_path = std::move(search_path),
            .has_display = true,
            .log_file = {},
            .host = posix_host_conventions(),
            .start_folder = {}};
}

TEST(DosEmulatorTest, TakesTheFirstKnownEmulatorInTheTablesOrderWithItsFixedWords) {
    struct Case {
        std::set<std::string> programs;
        std::string program;
        Words arguments;
    };
    const Words common = {"-c", "mount c .", "-c", "c:", "-c", "{line}", "-c", "exit"};
    Words dosbox_x = {"-fastlaunch", "-nopromptfolder"};
    dosbox_x.insert(dosbox_x.end(), common.begin(), common.end());
    // PATH is "/opt/bin::/usr/games" in every case, its empty entry skipped. Cases 2 and 3 show
    // the table's order beating the folder order (dosbox-x in /opt/bin, dosbox-staging in
    // /usr/games); case 4 shows PATH order for one name.
    const Case cases[] = {
        {{"/usr/games/dosbox"}, "/usr/games/dosbox", common},
        {{"/usr/games/dosbox", "/opt/bin/dosbox-x"}, "/opt/bin/dosbox-x", dosbox_x},
        {{"/usr/games/dosbox", "/opt/bin/dosbox-x", "/usr/games/dosbox-staging"},
         "/usr/games/dosbox-staging",
         common},
        {{"/opt/bin/dosbox", "/usr/games/dosbox"}, "/opt/bin/dosbox", common},  // PATH's order
    };
    for (const Case& test : cases) {
        const EmulatorChoice choice =
            choose_emulator(on_path("/opt/bin::/usr/games"), "KOV.EXE", FakePath{test.programs});
        ASSERT_TRUE(choice.command.has_value()) << choice.problem;
        EXPECT_EQ(portable(choice.command->program), test.program);
        EXPECT_EQ(choice.command->arguments, test.arguments) << test.program;
        // A known emulator's name is the table's name, which here equals the found file's name.
        EXPECT_EQ(choice.command->name, fs::path(test.program).filename());
    }
}

TEST(DosEmulatorTest, SaysWhatIsMissingAndHowToGetIt) {
    const FakePath dosbox{{"/usr/games/dosbox"}};
    // An empty entry would be the game directory: an emulator there is not taken.
    const FakePath dosbox_here{{"dosbox"}};
    // The one case where a program is found but cannot be shown.
    EmulatorSettings no_display = on_path("/usr/games");
    no_display.has_display = false;
    struct Case {
        EmulatorSettings settings;
        FakePath programs;
        std::string problem;
    };
    // Case 1 has dosbox only in a folder not on PATH; case 2 has it only as a bare relative name
    // that the skipped empty entry would have found.
    const Case cases[] = {
        {on_path("/usr/bin:/bin"), dosbox,
         "KOV.EXE is a DOS program, and no DOS emulator was found on PATH (dosbox-staging, "
         "dosbox-x "
         "or dosbox): install one (the Debian package dosbox) or name one in TREVALO_EMULATOR"},
        {on_path(":/bin"), dosbox_here,
         "KOV.EXE is a DOS program, and no DOS emulator was found on PATH (dosbox-staging, "
         "dosbox-x "
         "or dosbox): install one (the Debian package dosbox) or name one in TREVALO_EMULATOR"},
        {no_display, dosbox,
         "KOV.EXE is a DOS program, and dosbox needs a graphical display to show it: start trevalo "
         "in "
         "a desktop session (DISPLAY or WAYLAND_DISPLAY set), or choose a video driver in "
         "SDL_VIDEODRIVER"},
    };
    for (const Case& test : cases) {
        const EmulatorChoice choice = choose_emulator(test.settings, "KOV.EXE", test.programs);
        EXPECT_FALSE(choice.command.has_value());
        EXPECT_EQ(choice.problem, test.problem);
    }
}

// has_display is false in every case, yet each template that names a startable program is taken.
TEST(DosEmulatorTest, TrevaloEmulatorWinsAndNeedsNoDisplay) {
    const FakePath programs{{"/usr/games/dosbox", "/usr/bin/dosemu", "/opt/my emu/run"}};
    struct Case {
        std::string_view command_template;
        std::string program;  // empty: refused with `problem`
        Words arguments;
        std::string problem;
    };
    // Names are looked up on "/usr/bin:/usr/games"; a single-quoted first word keeps its blank and
    // is used as a path; a template of one word gives no arguments.
    const Case cases[] = {
        {"dosemu -t {program}", "/usr/bin/dosemu", {"-t", "{program}"}, ""},
        {"'/opt/my emu/run' {dir} {line}", "/opt/my emu/run", {"{dir}", "{line}"}, ""},
        {"dosbox", "/usr/games/dosbox", {}, ""},
        {"/usr/bin/nothere {line}",
         "",
         {},
         "KOV.EXE is a DOS program, and the emulator TREVALO_EMULATOR names, /usr/bin/nothere, is "
         "not "
         "a program that can be started"},
        {"nothere {line}",
         "",
         {},
         "KOV.EXE is a DOS program, and the emulator TREVALO_EMULATOR names, nothere, is not a "
         "program "
         "that can be started"},
        {"dosbox -c 'x {line}'",
         "",
         {},
         "KOV.EXE is a DOS program, and TREVALO_EMULATOR cannot be used: {line} must stand as a "
         "word "
         "of its own, not inside \"x {line}\""},
    };
    for (const Case& test : cases) {
        EmulatorSettings settings = on_path("/usr/bin:/usr/games");
        settings.command_template = std::string(test.command_template);
        settings.has_display = false;
        const EmulatorChoice choice = choose_emulator(settings, "KOV.EXE", programs);
        // An empty expected program marks a case that must be refused with exactly its problem.
        if (test.program.empty()) {
            EXPECT_FALSE(choice.command.has_value()) << test.command_template;
            EXPECT_EQ(choice.problem, test.problem);
            continue;
        }
        ASSERT_TRUE(choice.command.has_value()) << test.command_template << ": " << choice.problem;
        EXPECT_EQ(portable(choice.command->program), test.program);
        EXPECT_EQ(choice.command->arguments, test.arguments);
    }
}

// A relative path in TREVALO_EMULATOR or on PATH is taken from the folder trevalo was started in,
// whichever folder the run then moved to.
TEST(DosEmulatorTest, RelativePathsAreTakenFromTheStartFolder) {
    // Both look-ups resolve from /home/p: the template's "tools/emu" and the PATH entry "bin".
    const FakePath programs{{"/home/p/tools/emu", "/home/p/bin/dosbox"}};
    EmulatorSettings settings = on_path("bin");
    settings.start_folder = "/home/p";
    settings.command_template = "tools/emu {line}";
    EmulatorChoice choice = choose_emulator(settings, "KOV.EXE", programs);
    ASSERT_TRUE(choice.command.has_value()) << choice.problem;
    EXPECT_EQ(portable(choice.command->program), "/home/p/tools/emu");

    // Without a template the known emulators are searched, and PATH's relative "bin" gives
    // /home/p/bin/dosbox.
    settings.command_template.reset();
    choice = choose_emulator(settings, "KOV.EXE", programs);
    ASSERT_TRUE(choice.command.has_value()) << choice.problem;
    EXPECT_EQ(portable(choice.command->program), "/home/p/bin/dosbox");
}

TEST(DosEmulatorTest, ReadsItsSettingsFromTheEnvironment) {
    using Environment = std::map<std::string, std::string>;
    struct Case {
        Environment environment;
        bool has_display;
        std::string log_file;
    };
    // A path from the root, with Windows's drive letter where the tests run there.
    const std::string root = fs::current_path().root_name().generic_string() + "/";
    // In order: HOME alone gives no display and the .local/state log; an absolute XDG_STATE_HOME
    // wins; a relative one is ignored in favour of HOME; SDL_VIDEODRIVER alone counts as a display
    // while an empty DISPLAY does not, and with no usable folder log_file stays empty; a relative
    // HOME also leaves it empty; LOCALAPPDATA is the last fallback.
    const Case cases[] = {
        {{{"HOME", root + "home/ann"}}, false, root + "home/ann/.local/state/trevalo/emulator.log"},
        {{{"HOME", root + "home/ann"}, {"XDG_STATE_HOME", root + "var/ann"}, {"DISPLAY", ":0"}},
         true,
         root + "var/ann/trevalo/emulator.log"},
        {{{"HOME", root + "home/ann"},
          {"XDG_STATE_HOME", "relative"},
          {"WAYLAND_DISPLAY", "wayland-0"}},
         true,
         root + "home/ann/.local/state/trevalo/emulator.log"},
        {{{"XDG_STATE_HOME", ""}, {"SDL_VIDEODRIVER", "dummy"}, {"DISPLAY", ""}}, true, ""},
        {{{"HOME", "relative"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false, ""},
        // Windows has neither: its own place for a program's files.
        {{{"LOCALAPPDATA", root + "Users/ann/AppData/Local"}},
         false,
         root + "Users/ann/AppData/Local/trevalo/emulator.log"},
    };
    for (const Case& test : cases) {
        const EmulatorSettings settings = read_emulator_settings(
            [&](const char* name) -> const char* {
                const auto found = test.environment.find(name);
                return found == test.environment.end() ? nullptr : found->second.c_str();
            },
            posix_host_conventions());
        EXPECT_EQ(settings.has_display, test.has_display);
        EXPECT_EQ(settings.log_file, fs::path(test.log_file));
    }
    const Environment given = {{"TREVALO_EMULATOR", "dosemu {line}"}, {"PATH", "/usr/bin:/bin"}};
    const EmulatorSettings settings = read_emulator_settings(
        [&](const char* name) -> const char* {
            const auto found = given.find(name);
            return found == given.end() ? nullptr : found->second.c_str();
        },
        posix_host_conventions());
    // Set, non-empty values are copied as they are.
    EXPECT_EQ(settings.command_template, "dosemu {line}");
    EXPECT_EQ(settings.search_path, "/usr/bin:/bin");
    // A look-up that returns "" for every name leaves the template unset, the same as a missing
    // variable.
    EXPECT_FALSE(read_emulator_settings([](const char*) { return ""; }, posix_host_conventions())
                     .command_template.has_value());
}

// Windows: DOSBox is looked for on PATH and then in the "DOSBox..." folders its installers make
// under the program folders and on the system drive; the desktop is always there.
TEST(DosEmulatorTest, OnWindowsLooksWhereDosboxInstallsAndNeedsNoDisplayVariable) {
    // The folders are real, under a temporary tree, because the install-root scan reads
    // directories; whether a file is a program is still decided by FakePath.
    testing::TemporaryTree tree;
    tree.make_folder("Program Files/DOSBox-0.74-3");
    tree.make_folder("Program Files/Notepad++");
    tree.make_folder("Program Files (x86)/dosbox staging");
    tree.make_folder("drive/DOSBox-X");
    // The program folders become install roots, and with PATHEXT the name dosbox is found as
    // dosbox.EXE or dosbox.COM, as the cases expect.
    const std::map<std::string, std::string> environment = {
        {"ProgramFiles", (tree / "Program Files").string()},
        {"ProgramFiles(x86)", (tree / "Program Files (x86)").string()},
        {"PATHEXT", ".COM;.EXE"}};
    EmulatorSettings settings;
    settings.host = windows_host_conventions([&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
    settings.host.emulator_install_roots.push_back(tree / "drive");  // as SystemDrive's "C:\"
    settings.search_path = "C:\\Windows\\system32;" + (tree / "bin").string();
    // No display variable is set; a choice is still made because the Windows conventions always
    // count a display.
    ASSERT_FALSE(settings.has_display);
    struct Case {
        std::set<std::string> programs;
        std::string chosen;  // empty: none
    };
    const std::string x86 = portable(tree / "Program Files (x86)/dosbox staging");
    // Case 2 is refused because Notepad++ is not a "dosbox" folder; case 3 prefers dosbox-staging
    // in an install folder over dosbox on PATH, by table order; case 4 prefers PATH for the same
    // name; case 5 finds dosbox-x under the added drive root.
    const Case cases[] = {
        {{portable(tree / "Program Files/DOSBox-0.74-3/dosbox.EXE")},
         portable(tree / "Program Files/DOSBox-0.74-3/dosbox.EXE")},
        {{portable(tree / "Program Files/Notepad++/dosbox.EXE")}, ""},  // not a DOSBox folder
        {{x86 + "/dosbox-staging.EXE", portable(tree / "bin/dosbox.COM")},
         x86 + "/dosbox-staging.EXE"},  // the table's order first, then where
        {{portable(tree / "bin/dosbox.COM"), portable(tree / "drive/DOSBox-X/dosbox.EXE")},
         portable(tree / "bin/dosbox.COM")},  // PATH before the install folders
        {{portable(tree / "drive/DOSBox-X/dosbox-x.EXE")},
         portable(tree / "drive/DOSBox-X/dosbox-x.EXE")},
    };
    for (const Case& test : cases) {
        const EmulatorChoice choice = choose_emulator(settings, "KOV.EXE", FakePath{test.programs});
        if (test.chosen.empty()) {
            EXPECT_FALSE(choice.command.has_value());
            // With install roots present the message says "on PATH or where it installs" and gives
            // the host's own advice.
            EXPECT_EQ(
                choice.problem,
                "KOV.EXE is a DOS program, and no DOS emulator was found on PATH or where it "
                "installs (dosbox-staging, dosbox-x or dosbox): install DOSBox or name one in "
                "TREVALO_EMULATOR");
            continue;
        }
        ASSERT_TRUE(choice.command.has_value()) << test.chosen << ": " << choice.problem;
        EXPECT_EQ(portable(choice.command->program), test.chosen);
    }
    // Backslashes there separate folders: a template keeps them.
    std::string error;
    // With backslash_escapes false each backslash is an ordinary character, so a quoted Windows
    // path comes through whole.
    EXPECT_EQ(
        split_command_template(R"("C:\Program Files\DOSBox\dosbox.exe" -c {line})", error, false),
        (Words{R"(C:\Program Files\DOSBox\dosbox.exe)", "-c", "{line}"}));
}

}  // namespace
}  // namespace trevalo
