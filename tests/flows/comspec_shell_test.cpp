// The shell with COMSPEC set, running a fake interpreter script for real: the arguments it gets,
// its environment and directory, and its output on the screen model.
#include <gtest/gtest.h>

#include <cstdlib>

#include "console/fatal_location.hpp"
#include "console/headless_frontend.hpp"
#include "platform/process.hpp"
#include "shell/system_shell.hpp"
#include "support/screen_text.hpp"
#include "support/temporary_tree.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

class ComspecShellTest : public ::testing::Test {
protected:
    ComspecShellTest() {
        tree.make_folder("TREVALO");
        // Writes each argument on a line of its own, then where and with what it ran, and prints
        // one line of its own in the manner of a DOS interpreter (with a carriage return).
        const fs::path interpreter = tree.write(
            "bin/fake command.com",
            "#!/bin/sh\n"
            "log=\"$(dirname \"$0\")/arguments.txt\"\n"
            ": > \"$log\"\n"
            "for argument in \"$@\"; do printf '[%s]\\n' \"$argument\" >> \"$log\"; done\n"
            "printf 'directory %s\\nmark %s\\n' \"$PWD\" \"$TREVALO_TEST_MARK\" >> \"$log\"\n"
            "printf 'FAKE did: %s\\r\\n' \"$2\"\n");
        fs::permissions(interpreter, fs::perms::owner_all);
        comspec = interpreter.string();
    }
    SystemShell make_shell(std::string interpreter) {
        return SystemShell(console, ShellSetup{.processes = std::make_unique<SystemProcessRunner>(),
                                               .copier = nullptr,
                                               .comspec = std::move(interpreter),
                                               .working_directory = tree / "TREVALO"});
    }
    std::string row(int number) const {
        return testing::trimmed_row(console.text_screen(), number);
    }

    testing::TemporaryTree tree;
    testing::WorkingDirectoryGuard working_directory_guard;
    std::string comspec;
    HeadlessFrontend keyboard;
    Console console{keyboard};
};

TEST_F(ComspecShellTest, TheInterpreterGetsSlashCAndTheLineAndItsOutputShowsAtTheCursor) {
    ASSERT_EQ(setenv("TREVALO_TEST_MARK", "inherited", 1), 0);
    SystemShell shell = make_shell(comspec);
    console.print("> ");
    const Status status = shell.run("copy  sqn\\19Sqn\\*.?qm  ");
    unsetenv("TREVALO_TEST_MARK");
    ASSERT_TRUE(status.ok());
    EXPECT_EQ(tree.read("bin/arguments.txt"), "[/C]\n[copy  sqn\\19Sqn\\*.?qm  ]\ndirectory " +
                                                  (tree / "TREVALO").string() +
                                                  "\nmark inherited\n");
    EXPECT_EQ(row(1), "> FAKE did: copy  sqn\\19Sqn\\*.?qm");
    EXPECT_EQ(console.cursor_row(), 2);
    EXPECT_EQ(console.cursor_column(), 1);
    EXPECT_EQ(keyboard.suspends(), 0);
}

TEST_F(ComspecShellTest, TheGameLineRunsOnTheRealTerminal) {
    SystemShell shell = make_shell(comspec);
    ASSERT_TRUE(shell.change_directory("..").ok());
    ASSERT_TRUE(shell.run("KOV.EXE").ok());
    EXPECT_EQ(keyboard.suspends(), 1);
    EXPECT_EQ(keyboard.resumes(), 1);
    EXPECT_EQ(tree.read("bin/arguments.txt"),
              "[/C]\n[KOV.EXE]\ndirectory " + fs::canonical(tree.root()).string() + "\nmark \n");
    EXPECT_EQ(row(1), "");  // its output went to the terminal, not into the screen model
}

TEST_F(ComspecShellTest, AComspecThatNamesNoProgramIsIllegalFunctionCall) {
    for (const std::string& interpreter :
         {(tree / "bin/nothere.com").string(), (tree / "TREVALO").string()}) {
        SystemShell shell = make_shell(interpreter);
        const Status status = shell.run("del *.txt");
        ASSERT_FALSE(status.ok()) << interpreter;
        EXPECT_EQ(status.stop().kind, StopKind::Fatal);
        EXPECT_EQ(status.stop().error, FatalError::IllegalFunctionCall);
        EXPECT_EQ(status.stop().location, locate(FatalSegment::RunCommandLine, "del *.txt"));
    }
}

}  // namespace
}  // namespace trevalo
