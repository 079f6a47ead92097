// The built-in interpreter's forms on temporary trees laid out like a game and its data directory.
#include "shell/builtin_interpreter.hpp"

#include <gtest/gtest.h>

#include "console/headless_frontend.hpp"
#include "dosname/dos_pattern.hpp"
#include "support/fake_process_runner.hpp"
#include "support/screen_text.hpp"
#include "support/stand_in_emulators.hpp"
#include "support/temporary_tree.hpp"
#include "support/test_host.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

using Names = std::vector<std::string>;

// Each test gets a fresh temporary tree, a console on a headless frontend that counts display
// suspends and resumes, a process runner that only records requests, and an interpreter with
// default emulator settings and no keeper, so no change is journaled.
class BuiltinInterpreterTest : public ::testing::Test {
protected:
    // The interpreter needs a working directory that exists; most tests work in TREVALO, and the
    // ones that need the tree's root use run_in with tree.root().
    BuiltinInterpreterTest() { tree.make_folder("TREVALO"); }

    // Goes through run_file_line, so a test sees the LineResult of a copy, del or ren line
    // directly; a program line returns empty here without starting anything.
    LineResult run(std::string_view line) {
        return interpreter.run_file_line(line, tree / "TREVALO");
    }
    // Goes through run(), which can also start programs and turns a file failure into a Stop, so a
    // line expected to succeed is checked to leave the run going.
    void run_in(std::string_view line, const fs::path& folder) {
        EXPECT_TRUE(interpreter.run(line, folder).ok()) << line;
    }
    // The rows the interpreter printed, trailing blanks removed, up to the cursor's row.
    Names printed() const {
        Names rows;
        // Rows count from 1, and the cursor's own row is left out; after print_line the cursor
        // rests on the empty row below the last message, so every message row is kept.
        for (int row = 1; row < console.cursor_row(); ++row) {
            std::string text = testing::trimmed_row(console.text_screen(), row);
            rows.push_back(text);
        }
        return rows;
    }

    // Members are built in declaration order, so the console, runner and copier exist before the
    // interpreter takes references to them; moving interpreter above them would bind it to unbuilt
    // objects.
    testing::TemporaryTree tree;
    HeadlessFrontend keyboard;
    Console console{keyboard};
    testing::FakeProcessRunner runner;
    PortableFileCopier copier;
    BuiltinInterpreter interpreter{console, runner, copier};
};

// The source folder is found although the line spells it "side\\allied"; with a wildcard in the
// pattern each name is listed as the folder text typed plus the file's own name, and the count
// line pads 2 to nine columns.
TEST_F(BuiltinInterpreterTest, CopiesAFolderIntoTheGameDirectoryFindingItWithoutRegardToCase) {
    tree.write("TREVALO/Side/Allied/a.mis", "a");
    tree.write("TREVALO/Side/Allied/B.MNU", "b");
    tree.make_folder("TREVALO/Side/Allied/sub.dir");  // folders are not copied
    run("copy side\\allied\\*.* ..");
    EXPECT_EQ(tree.names(), (Names{"B.MNU", "TREVALO", "a.mis"}));
    EXPECT_EQ(tree.read("a.mis"), "a");
    EXPECT_EQ(tree.read("B.MNU"), "b");
    EXPECT_EQ(printed(),
              (Names{"side\\allied\\B.MNU", "side\\allied\\a.mis", "        2 file(s) copied"}));
}

// The destination index finds "spit.dat" for the wanted "SPIT.DAT", so the target keeps the
// existing spelling and is replaced; the folders differ, so the onto-itself case is not reached.
TEST_F(BuiltinInterpreterTest, ReplacesAFileWhoseNameDiffersOnlyInCaseKeepingItsSpelling) {
    tree.write("TREVALO/nation/british/SPIT.DAT", "new spitfire");
    tree.write("spit.dat", "old");
    run("copy nation\\british\\*.* ..");
    EXPECT_EQ(tree.names(), (Names{"TREVALO", "spit.dat"}));
    EXPECT_EQ(tree.read("spit.dat"), "new spitfire");
}

// Without a second operand the destination is the working directory; "*.?qm" takes the 1qm and 2QM
// files but not "mnu", the stale 19A.1QM is replaced under its own spelling, and 19a.2QM is new so
// it takes the source's spelling.
TEST_F(BuiltinInterpreterTest, CopiesMatchingFilesIntoTheWorkingDirectoryWithoutADestination) {
    tree.write("TREVALO/sqn/19Sqn/19a.1qm", "1");
    tree.write("TREVALO/sqn/19Sqn/19a.2QM", "2");
    tree.write("TREVALO/sqn/19Sqn/19a.mnu", "menu");
    tree.write("TREVALO/19A.1QM", "stale");
    run("copy sqn\\19sqn\\*.?qm");
    EXPECT_EQ(tree.names("TREVALO"), (Names{"19A.1QM", "19a.2QM", "sqn"}));
    EXPECT_EQ(tree.read("TREVALO/19A.1QM"), "1");
    EXPECT_EQ(tree.read("TREVALO/19a.2QM"), "2");
}

// One source named without wildcards is not listed, so only the count line is printed; the copier
// is expected to carry the permission bits and modification time over to the new file.
TEST_F(BuiltinInterpreterTest, KeepsPermissionBitsAndModificationTime) {
    const fs::path variant = tree.write("SQUADATA/BIN/OPENDAY/KOV.EXE", "#!/bin/sh\n");
    fs::permissions(variant, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_exec);
    fs::last_write_time(variant, testing::old_time());
    run_in("COPY SQUADATA\\BIN\\OPENDAY\\KOV.EXE", tree.root());
    EXPECT_EQ(fs::status(tree / "KOV.EXE").permissions(), fs::status(variant).permissions());
    EXPECT_EQ(fs::last_write_time(tree / "KOV.EXE"), fs::last_write_time(variant));
    EXPECT_EQ(tree.read("KOV.EXE"), "#!/bin/sh\n");
    EXPECT_EQ(printed(), (Names{"        1 file(s) copied"}));
}

// The first line names a missing folder and the second a pattern with no match; both print "File
// not found" and a zero count and return no failure, so the third line still copies.
TEST_F(BuiltinInterpreterTest, AMissingSourceReportsAndTheNextLineStillRuns) {
    tree.write("TREVALO/type/fighter/f.dat", "f");
    run("copy sqn\\nothere\\*.* ..");
    run("copy type\\fighter\\*.txt ..");
    EXPECT_EQ(tree.names(), (Names{"TREVALO"}));
    run("copy type\\fighter\\*.* ..");
    EXPECT_EQ(tree.names(), (Names{"TREVALO", "f.dat"}));
    EXPECT_EQ(printed(), (Names{"File not found", "        0 file(s) copied", "File not found",
                                "        0 file(s) copied", "type\\fighter\\f.dat",
                                "        1 file(s) copied"}));
}

// Both lines resolve to the same folder and find a.txt under its own spelling, so each prints the
// onto-itself message and skips the file; its content is left as it was.
TEST_F(BuiltinInterpreterTest, NeverCopiesAFileOntoItself) {
    tree.write("TREVALO/a.txt", "keep me");
    run("copy a.txt");
    run("copy A.TXT .");
    EXPECT_EQ(tree.read("TREVALO/a.txt"), "keep me");
    EXPECT_EQ(tree.names("TREVALO"), (Names{"a.txt"}));
    EXPECT_EQ(printed()[0], "File cannot be copied onto itself");
}

// "b.txt" is no folder, so it becomes the new name of the one source; "backup" is found as the
// folder Backup; by the third line a.txt and b.txt both match, and two sources with a file name as
// destination are refused.
TEST_F(BuiltinInterpreterTest, CopiesOneFileToANewNameOrAFolderNamedAsDestination) {
    tree.write("TREVALO/a.txt", "a");
    tree.make_folder("TREVALO/Backup");
    run("copy a.txt b.txt");
    run("copy a.txt backup");
    run("copy *.txt c.txt");  // two sources cannot become one file
    EXPECT_EQ(tree.names("TREVALO"), (Names{"Backup", "a.txt", "b.txt"}));
    EXPECT_EQ(tree.names("TREVALO/Backup"), (Names{"a.txt"}));
    EXPECT_EQ(tree.read("TREVALO/b.txt"), "a");
}

// On success del prints nothing; only a missing match or a failed removal prints. The folder
// folder.1qm survives although its name matches, and x.qm is kept because "?" here needs a
// character before "qm".
TEST_F(BuiltinInterpreterTest, DeletesEveryMatchAndNothingElse) {
    for (const char* name :
         {"19a.1qm", "19A.2QM", "19a.3qm", "19a.SQM", "x.qm", "x.mnu", "19.txt"}) {
        tree.write(std::string("TREVALO/") + name, "x");
    }
    tree.make_folder("TREVALO/folder.1qm");
    run("del *.?qm");
    EXPECT_EQ(tree.names("TREVALO"), (Names{"19.txt", "folder.1qm", "x.mnu", "x.qm"}));
    EXPECT_TRUE(printed().empty());
}

// Each line finds no file and prints its own "File not found", with nothing removed and no
// failure.
TEST_F(BuiltinInterpreterTest, DeletingWithoutAMatchChangesNothing) {
    tree.write("TREVALO/a.mnu", "x");
    run("del *.txt");
    run("DEL KOV.EXE");
    EXPECT_EQ(tree.names("TREVALO"), (Names{"a.mnu"}));
    EXPECT_EQ(printed(), (Names{"File not found", "File not found"}));
}

// The game file is written in lower case in the root and still matched by the upper-case name.
TEST_F(BuiltinInterpreterTest, DeletesTheGameExecutableWhateverItsLetterCase) {
    tree.write("kov.exe", "old");
    run_in("DEL KOV.EXE", tree.root());
    EXPECT_EQ(tree.names(), (Names{"TREVALO"}));
}

TEST_F(BuiltinInterpreterTest, RenamesToTheNewExtensionAndLeavesFilesWhoseNewNameIsTaken) {
    tree.write("TREVALO/a.1qm", "a1");
    tree.write("TREVALO/B.1QM", "b1");
    tree.write("TREVALO/c.1qm", "c1");
    tree.write("TREVALO/C.SQM", "c active");
    tree.write("TREVALO/a.2qm", "a2");
    run("ren ????????.1qm ????????.sqm");
    EXPECT_EQ(tree.names("TREVALO"), (Names{"B.sqm", "C.SQM", "a.2qm", "a.sqm", "c.1qm"}));
    EXPECT_EQ(tree.read("TREVALO/a.sqm"), "a1");
    EXPECT_EQ(tree.read("TREVALO/B.sqm"), "b1");
    EXPECT_EQ(tree.read("TREVALO/c.1qm"), "c1");
    EXPECT_EQ(tree.read("TREVALO/C.SQM"), "c active");
    EXPECT_EQ(printed(), (Names{"Duplicate file name or file not found"}));
}

// With no match, all_done starts false, so the same message stands for "not found".
TEST_F(BuiltinInterpreterTest, RenamingWithoutAMatchChangesNothing) {
    tree.write("TREVALO/a.sqm", "a");
    run("ren ????????.3qm ????????.sqm");
    EXPECT_EQ(tree.names("TREVALO"), (Names{"a.sqm"}));
    EXPECT_EQ(printed(), (Names{"Duplicate file name or file not found"}));
}

TEST_F(BuiltinInterpreterTest, StartsAProgramFoundWithoutRegardToCaseOnTheRealTerminal) {
    if (!testing::names_differ_by_case(tree.root())) {
        GTEST_SKIP() << "names differing only in letter case are one file here";
    }
    tree.write("kov.exe", "#!/bin/sh\n");  // a script of this system, whatever its name says
    // The file is a script, not a DOS image, so it is handed to the runner with its arguments, the
    // working directory, no capture and no log file, and the display is suspended and resumed once
    // around it.
    EXPECT_TRUE(interpreter.run("KOV.EXE -nosound", tree.root()).ok());
    ASSERT_EQ(runner.requests.size(), 1U);
    EXPECT_EQ(runner.requests[0].program, tree / "kov.exe");
    EXPECT_EQ(runner.requests[0].arguments, (Names{"-nosound"}));
    EXPECT_EQ(runner.requests[0].working_directory, tree.root());
    EXPECT_FALSE(runner.requests[0].capture_output);
    EXPECT_TRUE(runner.requests[0].output_file.empty());
    EXPECT_EQ(keyboard.suspends(), 1);
    EXPECT_EQ(keyboard.resumes(), 1);
    // Only a start error makes a program line fail, so a non-zero exit status still leaves the run
    // going.
    runner.outcome.exit_status = 3;  // whatever the game did, it has ended
    // The extension may be left out, as on DOS.
    EXPECT_TRUE(interpreter.run("kov", tree.root()).ok());
    ASSERT_EQ(runner.requests.size(), 2U);
    EXPECT_EQ(runner.requests[1].program, tree / "kov.exe");
}

// KOV.EXE is a folder and NOTHERE.EXE is missing, so both are refused before any request; for the
// other two the runner reports the start error given, which picks the printed message and the
// reason.
TEST_F(BuiltinInterpreterTest, AProgramThatIsNotThereOrCannotRunEndsTheRunWithAReason) {
    tree.make_folder("TREVALO/KOV.EXE");
    tree.write("TREVALO/data.txt", "not a program");
    tree.write("TREVALO/big",
               "\x7f"
               "ELF");
    struct Case {
        std::string_view line;
        StartError start_error;
        bool reaches_the_system;
        std::string_view reason;
        std::string_view printed;
    };
    const Case cases[] = {
        {"KOV.EXE", StartError::None, false,
         "KOV.EXE cannot be started: there is no such program in ", "Bad command or file name"},
        {"NOTHERE.EXE", StartError::None, false,
         "NOTHERE.EXE cannot be started: there is no such program", "Bad command or file name"},
        {"data.txt", StartError::NotRunnable, true,
         "data.txt cannot be started: it is not a program this system can run",
         "Bad command or file name"},
        {"big", StartError::OutOfMemory, true,
         "big cannot be started: the system has too little memory for it", "Insufficient memory"},
    };
    for (const Case& test : cases) {
        runner.requests.clear();
        runner.outcome.start_error = test.start_error;
        // The row is taken before the line runs, so the message this line printed is read from
        // that row.
        const int row = console.cursor_row();
        const Status status = interpreter.run(test.line, tree / "TREVALO");
        ASSERT_FALSE(status.ok()) << test.line;
        EXPECT_EQ(status.stop().kind, StopKind::CannotStart);
        EXPECT_TRUE(status.stop().detail.starts_with(test.reason)) << status.stop().detail;
        EXPECT_EQ(runner.requests.size(), test.reaches_the_system ? 1U : 0U) << test.line;
        EXPECT_EQ(testing::trimmed_row(console.text_screen(), row), test.printed) << test.line;
    }
    // Every run that reached the runner resumed the display it had suspended.
    EXPECT_EQ(keyboard.suspends(), keyboard.resumes());
}

// DOS programs on a machine whose PATH holds stand-in emulators (files that are never run: the
// process runner only records).
class DosProgramTest : public BuiltinInterpreterTest {
protected:
    fs::path emulator(std::string_view name) {
        return testing::write_program(tree, "bin/" + testing::program_file_name(name),
                                      "#!/bin/sh\n");
    }
    // The settings look for emulators in the tree's bin folder and send the emulator's output to a
    // log file under the tree's state folder.
    EmulatorSettings settings() const {
        return testing::emulators_in_bin(tree, testing::test_host_conventions());
    }
    BuiltinInterpreter with(EmulatorSettings emulators) {
        return BuiltinInterpreter(console, runner, copier, std::move(emulators));
    }
};

// Each case is a file the interpreter takes for a DOS program, so it goes to the emulator: the
// emulator's words stay fixed except the fifth, which is the line as typed.
TEST_F(DosProgramTest, StartsInTheEmulatorWithTheGameDirectoryAsDriveC) {
    const fs::path dosbox = emulator("dosbox");
    const Names dosbox_words = {"-c", "mount c .", "-c", "c:", "-c", "KOV.EXE", "-c", "exit"};
    struct Case {
        std::string_view name;
        std::string_view content;
    };
    // A real KOV.EXE starts with "MZ"; a ".COM" image has no signature; a ".BAT" is text.
    const Case cases[] = {{"KOV.EXE", "MZ\x90\x00"},
                          {"KOV.EXE", "\xb4\x4c\xcd\x21"},
                          {"KOV.EXE", ""},
                          {"kov.com", "\xb4\x4c\xcd\x21"},
                          {"Kov.Bat", "@echo off\r\n"}};
    for (const Case& test : cases) {
        runner.requests.clear();
        // The game folder is emptied before each case, so only that case's file can be found.
        fs::remove_all(tree / "game");
        tree.write("game/" + std::string(test.name), test.content);
        BuiltinInterpreter dos = with(settings());
        const std::string line =
            split_name(test.name).base == "KOV" ? "KOV.EXE" : std::string(test.name);
        EXPECT_TRUE(dos.run(line, tree / "game").ok()) << test.name;
        ASSERT_EQ(runner.requests.size(), 1U) << test.name;
        const ProcessRequest& request = runner.requests[0];
        EXPECT_EQ(request.program, dosbox);
        Names expected = dosbox_words;
        expected[5] = line;
        EXPECT_EQ(request.arguments, expected);
        EXPECT_EQ(request.working_directory, tree / "game");
        EXPECT_FALSE(request.capture_output);
        // The log's folder is created before the emulator starts; a failure to create it is
        // ignored.
        EXPECT_EQ(request.output_file, tree / "state/trevalo/emulator.log");
    }
    EXPECT_TRUE(fs::is_directory(tree / "state/trevalo"));  // made for the log
    // One suspend and one resume per case, five cases in all.
    EXPECT_EQ(keyboard.suspends(), 5);
    EXPECT_EQ(keyboard.resumes(), 5);
}

// Exit status 1 with no failure reported in the log ends the run with the status and the log's
// path; a start error then gives its reason without naming the log.
TEST_F(DosProgramTest, AnEmulatorThatFailsEndsTheRunNamingItsLog) {
    emulator("dosbox");
    tree.write("KOV.EXE", "MZ");
    BuiltinInterpreter dos = with(settings());
    runner.outcome.exit_status = 1;
    Status status = dos.run("KOV.EXE", tree.root());
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.stop().kind, StopKind::CannotStart);
    EXPECT_EQ(status.stop().detail,
              "KOV.EXE is a DOS program, and the emulator dosbox ended with status 1; its messages "
              "are in " +
                  (tree / "state/trevalo/emulator.log").string());
    // The exit status goes back to 0 so that only the start error decides the second run.
    runner.outcome = {.start_error = StartError::NotRunnable, .exit_status = 0, .output = {}};
    status = dos.run("KOV.EXE", tree.root());
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.stop().detail,
              "KOV.EXE is a DOS program, and the emulator dosbox cannot be started: it is not a "
              "program this system can run");
}

TEST_F(DosProgramTest, WithoutAnEmulatorOrADisplayNothingIsStarted) {
    tree.write("KOV.EXE", "MZ");
    EmulatorSettings nothing_on_path = settings();
    EmulatorSettings no_display = settings();
    no_display.has_display = false;
    EmulatorSettings dos_only_here = settings();
    // The emulator is written after the settings are taken, yet the checks at the end still find
    // it, so the emulator is chosen when a program is started or checked.
    emulator("dosbox");
    nothing_on_path.search_path = (tree / "empty").string();
    const std::pair<EmulatorSettings, std::string_view> cases[] = {
        {nothing_on_path, "KOV.EXE is a DOS program, and no DOS emulator was found on PATH"},
        {no_display, "KOV.EXE is a DOS program, and dosbox needs a graphical display"},
    };
    for (const auto& [emulators, message] : cases) {
        // On a host that always has a display, the no-display case cannot arise and is skipped.
        if (emulators.host.always_has_display && !emulators.has_display) {
            continue;  // Windows: there is always a desktop
        }
        BuiltinInterpreter dos = with(emulators);
        // run and check_startable must refuse with the same message, and neither reaches the
        // runner or suspends the display.
        for (const Status& status :
             {dos.run("KOV.EXE", tree.root()), dos.check_startable("KOV.EXE", tree.root())}) {
            ASSERT_FALSE(status.ok()) << message;
            EXPECT_EQ(status.stop().kind, StopKind::CannotStart);
            EXPECT_TRUE(status.stop().detail.starts_with(message)) << status.stop().detail;
        }
    }
    EXPECT_TRUE(runner.requests.empty());
    EXPECT_EQ(keyboard.suspends(), 0);
    // The check passes a DOS program with an emulator, any native program, and a missing file.
    tree.write("native.exe", testing::native_program_bytes());
    BuiltinInterpreter dos = with(dos_only_here);
    BuiltinInterpreter none = with(nothing_on_path);
    EXPECT_TRUE(dos.check_startable("kov.exe", tree.root()).ok());
    // A native program passes without any emulator, and a path that resolves to no file passes
    // because the check leaves it alone.
    EXPECT_TRUE(none.check_startable("NATIVE.EXE", tree.root()).ok());
    EXPECT_TRUE(none.check_startable("SQUADATA\\BIN\\SQDDAY\\KOV.EXE", tree.root()).ok());
    EXPECT_TRUE(runner.requests.empty());
}

// The message starts after the two spaces, in the colours set just before, and print_line leaves
// the cursor on the next row.
TEST_F(BuiltinInterpreterTest, PrintsInTheCurrentColoursAtTheCursor) {
    console.print("  ");
    console.set_colours(hidden_colours);
    run("del *.txt");
    EXPECT_EQ(console.text_screen().at(1, 3), (Cell{'F', 0, 0}));
    EXPECT_EQ(console.cursor_row(), 2);
}

// None of these lines may change anything outside TREVALO or move a file out of it: a new name
// holding a separator is refused, ".." is no usable name, and "/" or ":" in a copy's target name
// makes an invalid destination.
TEST_F(BuiltinInterpreterTest, StaysInsideWhatTheLineNames) {
    tree.write("outside.txt", "x");
    tree.write("TREVALO/a.txt", "a");
    tree.make_folder("TREVALO/sub");
    run("del \\*.txt");
    run("del C:*.txt");
    run("del /*.txt");
    run("ren ..\\outside.txt ..\\moved.txt");
    run("ren a.txt ..");
    run("copy a.txt sub/b.txt");  // "/" is no separator, and no part of a name either
    run("copy a.txt C:b.txt");
    EXPECT_EQ(tree.names(), (Names{"TREVALO", "outside.txt"}));
    EXPECT_EQ(tree.names("TREVALO"), (Names{"a.txt", "sub"}));
    EXPECT_TRUE(tree.names("TREVALO/sub").empty());
}

// A line fails only when a file it should write could not be; the reason names the first such file,
// and the copy still goes on with the others, as DOS does.
TEST_F(BuiltinInterpreterTest, ALineFailsOnlyWhenAFileItShouldWriteCouldNotBe) {
    tree.write("TREVALO/side/allied/SIDE.DAT", "new side");
    tree.write("TREVALO/side/allied/TYPE.DAT", "new type");
    // A folder where the copy's target would go makes that one file fail; the copy goes on with
    // TYPE.DAT, and the reason names SIDE.DAT.
    tree.make_folder("SIDE.DAT");  // a folder in the way of a target
    tree.write("TREVALO/a.1qm", "1");
    tree.write("TREVALO/a.sqm", "taken");
    struct Case {
        std::string_view line;
        std::string_view reason;  // empty: no failure
    };
    const Case cases[] = {
        {"copy side\\allied\\*.* ..", "SIDE.DAT: Access denied ("},
        {"copy side\\allied\\*.xyz ..", ""},    // no match
        {"copy nothere\\*.* ..", ""},           // a missing folder
        {"del *.txt", ""},                      // nothing to delete
        {"ren ????????.1qm ????????.sqm", ""},  // the new name is taken
        {"NOTHERE.EXE", ""},                    // programs are not files the line writes
    };
    for (const Case& test : cases) {
        // NOTHERE.EXE is a program line, which run_file_line does not start, so it gives no
        // result; a taken name, a missing folder and no match are no failures either.
        const LineResult result = run(test.line);
        if (test.reason.empty()) {
            EXPECT_FALSE(result.has_value()) << test.line << ": " << result->reason;
        } else {
            ASSERT_TRUE(result.has_value()) << test.line;
            EXPECT_TRUE(result->reason.starts_with(test.reason)) << result->reason;
        }
    }
    // The second file was copied although the first could not be, and the skipped rename left
    // a.1qm as it was.
    EXPECT_EQ(tree.read("TYPE.DAT"), "new type");
    EXPECT_EQ(tree.read("TREVALO/a.1qm"), "1");
}

}  // namespace
}  // namespace trevalo
