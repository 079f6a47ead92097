// Starting real programs on Windows: arguments quoted so the program reads them unchanged, working
// directory, captured output, exit status, failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.hpp"
#include "support/temporary_tree.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

class ProcessRunnerTest : public ::testing::Test {
protected:
    ProcessOutcome run(const fs::path& program, std::vector<std::string> arguments = {}) {
        ProcessRequest request;
        request.program = program;
        request.arguments = std::move(arguments);
        request.working_directory = tree.root();
        request.capture_output = true;
        return runner.run(request);
    }
    ProcessOutcome run_child(std::vector<std::string> arguments) {
        return run(fs::path(TREVALO_TEST_CHILD), std::move(arguments));
    }
    testing::TemporaryTree tree;
    SystemProcessRunner runner;
};

TEST_F(ProcessRunnerTest, TheProgramReadsEachArgumentAsItWasGiven) {
    // What the C runtime's parser treats specially: blanks, quotes, backslashes before a quote or
    // at the end, empty words; and characters outside any single-byte code page.
    const std::vector<std::string> words = {
        "/C",
        "copy side\\allied\\*.* ..",
        "",
        "say \"hello\"",
        "ends in a backslash\\",
        "C:\\GAMES\\",
        "\\\\server\\share",
        "two\\\\\"quotes\"",
        "tab\there",
        "\xc5\x81\xc3\xb3\xc5\xba",
        "plain",
    };
    std::vector<std::string> arguments = {"args"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    const ProcessOutcome outcome = run_child(arguments);
    ASSERT_EQ(outcome.start_error, StartError::None);
    EXPECT_EQ(outcome.exit_status, 0);
    std::string expected;
    for (const std::string& word : words) {
        expected += word + "|";
    }
    expected += "\nerr\n" + tree.root().string() + "\n";
    EXPECT_EQ(outcome.output, expected);
}

TEST_F(ProcessRunnerTest, ReportsTheExitStatus) {
    EXPECT_EQ(run_child({"exit", "3"}).exit_status, 3);
    EXPECT_EQ(run_child({"exit", "0"}).exit_status, 0);
    EXPECT_EQ(run_child({"exit", "255"}).exit_status, 255);
}

TEST_F(ProcessRunnerTest, ReadsMoreOutputThanAPipeHoldsWithoutBlocking) {
    EXPECT_EQ(run_child({"much", "1000000"}).output.size(), 1000000U);
}

TEST_F(ProcessRunnerTest, CapturedProgramsReadNothing) {
    // Were standard input still the console, the program would wait for it.
    EXPECT_EQ(run_child({"read"}).output, "done\n");
}

TEST_F(ProcessRunnerTest, TellsWhyAProgramCouldNotStart) {
    EXPECT_EQ(run(tree / "nothere.exe").start_error, StartError::NotFound);
    EXPECT_EQ(run(tree / "no folder/KOV.EXE").start_error, StartError::NotFound);
    // A file that is no program, as a DOS program is for 64-bit Windows.
    EXPECT_EQ(run(tree.write("KOV.EXE", "MZ not really a program")).start_error,
              StartError::NotRunnable);
    EXPECT_EQ(run(tree.root()).start_error, StartError::NotRunnable);
}

// An emulator's console chatter goes into its log, emptied first, and never onto the screen.
TEST_F(ProcessRunnerTest, OutputForAFileGoesIntoItFromBothStreams) {
    ProcessRequest request;
    request.program = fs::path(TREVALO_TEST_CHILD);
    request.arguments = {"args", "one"};
    request.working_directory = tree.root();
    request.output_file = tree.write("state/emulator.log", "an older run's messages\n");
    const ProcessOutcome outcome = runner.run(request);
    ASSERT_EQ(outcome.start_error, StartError::None);
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(tree.read("state/emulator.log"), "one|\nerr\n" + tree.root().string() + "\n");
    // A log that cannot be written: the output is dropped, the program still runs.
    request.output_file = tree / "no such folder/emulator.log";
    EXPECT_EQ(runner.run(request).exit_status, 0);
    EXPECT_FALSE(fs::exists(request.output_file));
}

// A batch file, such as a COMSPEC script of the user's, runs in the system's command interpreter
// and reads its arguments as they were given, blanks and backslashes included.
TEST_F(ProcessRunnerTest, ABatchFileRunsInTheCommandInterpreterWithItsArguments) {
    const fs::path script =
        tree.write("my scripts/Comspec.CMD", "@echo off\r\necho [%~1] [%~2]\r\nexit /b 3\r\n");
    const ProcessOutcome outcome = run(script, {"/C", "copy side\\allied\\*.* .."});
    ASSERT_EQ(outcome.start_error, StartError::None);
    EXPECT_EQ(outcome.exit_status, 3);
    EXPECT_EQ(outcome.output, "[/C] [copy side\\allied\\*.* ..]\r\n");
    EXPECT_EQ(run(tree / "missing.bat", {"/C", "x"}).start_error, StartError::NotFound);
}

}  // namespace
}  // namespace trevalo
