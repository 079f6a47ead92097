// The built-in interpreter's forms on temporary trees laid out like a game and its data directory.
#include "shell/builtin_interpreter.hpp"

#include <gtest/gtest.h>

#include "console/headless_frontend.hpp"
#include "support/fake_process_runner.hpp"
#include "support/temporary_tree.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

using Names = std::vector<std::string>;

class BuiltinInterpreterTest : public ::testing::Test {
protected:
    BuiltinInterpreterTest() { tree.make_folder("TREVALO"); }

    void run(std::string_view line) { interpreter.run(line, tree / "TREVALO"); }
    // The rows the interpreter printed, trailing blanks removed, up to the cursor's row.
    Names printed() const {
        Names rows;
        for (int row = 1; row < console.cursor_row(); ++row) {
            std::string text = console.text_screen().row_text(row);
            text.erase(text.find_last_not_of(' ') + 1);
            rows.push_back(text);
        }
        return rows;
    }

    testing::TemporaryTree tree;
    HeadlessFrontend keyboard;
    Console console{keyboard};
    testing::FakeProcessRunner runner;
    PortableFileCopier copier;
    BuiltinInterpreter interpreter{console, runner, copier};
};

TEST_F(BuiltinInterpreterTest, CopiesAFolderIntoTheGameDirectoryFindingItWithoutRegardToCase) {
    tree.write("TREVALO/Side/Allied/a.mis", "a");
    tree.write("TREVALO/Side/Allied/B.MNU", "b");
    tree.make_folder("TREVALO/Side/Allied/sub.dir");  // folders are not copied
    run("copy side\\allied\\*.* ..");
    EXPECT_EQ(tree.names(), (Names{"B.MNU", "TREVALO", "a.mis"}));
    EXPECT_EQ(tree.read("a.mis"), "a");
    EXPECT_EQ(tree.read("B.MNU"), "b");
    EXPECT_EQ(printed(), (Names{"side\\allied\\B.MNU", "side\\allied\\a.mis", "        2 file(s) copied"}));
}

TEST_F(BuiltinInterpreterTest, ReplacesAFileWhoseNameDiffersOnlyInCaseKeepingItsSpelling) {
    tree.write("TREVALO/nation/british/SPIT.DAT", "new spitfire");
    tree.write("spit.dat", "old");
    run("copy nation\\british\\*.* ..");
    EXPECT_EQ(tree.names(), (Names{"TREVALO", "spit.dat"}));
    EXPECT_EQ(tree.read("spit.dat"), "new spitfire");
}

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

TEST_F(BuiltinInterpreterTest, KeepsPermissionBitsAndModificationTime) {
    const fs::path variant = tree.write("SQUADATA/BIN/OPENDAY/KOV.EXE", "#!/bin/sh\n");
    fs::permissions(variant, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_exec);
    fs::last_write_time(variant, testing::old_time());
    interpreter.run("COPY SQUADATA\\BIN\\OPENDAY\\KOV.EXE", tree.root());
    EXPECT_EQ(fs::status(tree / "KOV.EXE").permissions(), fs::status(variant).permissions());
    EXPECT_EQ(fs::last_write_time(tree / "KOV.EXE"), fs::last_write_time(variant));
    EXPECT_EQ(tree.read("KOV.EXE"), "#!/bin/sh\n");
    EXPECT_EQ(printed(), (Names{"        1 file(s) copied"}));
}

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

TEST_F(BuiltinInterpreterTest, NeverCopiesAFileOntoItself) {
    tree.write("TREVALO/a.txt", "keep me");
    run("copy a.txt");
    run("copy A.TXT .");
    EXPECT_EQ(tree.read("TREVALO/a.txt"), "keep me");
    EXPECT_EQ(tree.names("TREVALO"), (Names{"a.txt"}));
    EXPECT_EQ(printed()[0], "File cannot be copied onto itself");
}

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

TEST_F(BuiltinInterpreterTest, DeletesEveryMatchAndNothingElse) {
    for (const char* name : {"19a.1qm", "19A.2QM", "19a.3qm", "19a.SQM", "x.qm", "x.mnu", "19.txt"}) {
        tree.write(std::string("TREVALO/") + name, "x");
    }
    tree.make_folder("TREVALO/folder.1qm");
    run("del *.?qm");
    EXPECT_EQ(tree.names("TREVALO"), (Names{"19.txt", "folder.1qm", "x.mnu", "x.qm"}));
    EXPECT_TRUE(printed().empty());
}

TEST_F(BuiltinInterpreterTest, DeletingWithoutAMatchChangesNothing) {
    tree.write("TREVALO/a.mnu", "x");
    run("del *.txt");
    run("DEL KOV.EXE");
    EXPECT_EQ(tree.names("TREVALO"), (Names{"a.mnu"}));
    EXPECT_EQ(printed(), (Names{"File not found", "File not found"}));
}

TEST_F(BuiltinInterpreterTest, DeletesTheGameExecutableWhateverItsLetterCase) {
    tree.write("kov.exe", "old");
    interpreter.run("DEL KOV.EXE", tree.root());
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
    tree.write("kov.exe", "#!/bin/sh\n");
    interpreter.run("KOV.EXE -nosound", tree.root());
    ASSERT_EQ(runner.requests.size(), 1U);
    EXPECT_EQ(runner.requests[0].program, tree / "kov.exe");
    EXPECT_EQ(runner.requests[0].arguments, (Names{"-nosound"}));
    EXPECT_EQ(runner.requests[0].working_directory, tree.root());
    EXPECT_FALSE(runner.requests[0].capture_output);
    EXPECT_EQ(keyboard.suspends(), 1);
    EXPECT_EQ(keyboard.resumes(), 1);
    interpreter.run("kov", tree.root());  // the extension may be left out, as on DOS
    ASSERT_EQ(runner.requests.size(), 2U);
    EXPECT_EQ(runner.requests[1].program, tree / "kov.exe");
}

TEST_F(BuiltinInterpreterTest, AProgramThatIsNotThereOrCannotRunGetsAMessage) {
    tree.make_folder("TREVALO/KOV.EXE");
    run("KOV.EXE");
    run("NOTHERE.EXE");
    EXPECT_TRUE(runner.requests.empty());
    EXPECT_EQ(keyboard.suspends(), 0);
    tree.write("TREVALO/data.txt", "not a program");
    runner.outcome.start_error = StartError::NotRunnable;
    run("data.txt");
    EXPECT_EQ(runner.requests.size(), 1U);
    EXPECT_EQ(keyboard.resumes(), 1);
    EXPECT_EQ(printed(), (Names{"Bad command or file name", "Bad command or file name",
                                "Bad command or file name"}));
}

TEST_F(BuiltinInterpreterTest, PrintsInTheCurrentColoursAtTheCursor) {
    console.print("  ");
    console.set_colours(hidden_colours);
    run("del *.txt");
    EXPECT_EQ(console.text_screen().at(1, 3), (Cell{'F', 0, 0}));
    EXPECT_EQ(console.cursor_row(), 2);
}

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

}  // namespace
}  // namespace trevalo
