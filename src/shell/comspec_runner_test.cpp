// Lines handed to the COMSPEC interpreter: arguments, captured output, the terminal, start
// failures.
#include "shell/comspec_runner.hpp"

#include <gtest/gtest.h>

#include "console/fatal_location.hpp"
#include "console/headless_frontend.hpp"
#include "support/fake_process_runner.hpp"
#include "support/screen_text.hpp"
#include "support/temporary_tree.hpp"
#include "support/test_host.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

// Every run uses the same COMSPEC and working directory, and a fake runner that records each
// request and answers with the outcome a test sets.
class ComspecRunnerTest : public ::testing::Test {
protected:
    Status run(std::string_view line) {
        return run_with_comspec(console, runner, "/opt/dos/command.com", line, "/games/kov");
    }
    std::string row(int number) const {
        return testing::trimmed_row(console.text_screen(), number);
    }
    // The headless frontend counts how often the display was suspended and resumed, which the
    // tests compare.
    HeadlessFrontend keyboard;
    Console console{keyboard};
    testing::FakeProcessRunner runner;
};

TEST_F(ComspecRunnerTest, HandsTheLineOverAfterSlashCAndShowsWhatAFileCommandPrinted) {
    // The trailing CR LF ends the printed line, so the text fills row 1 and the cursor moves on to
    // row 2.
    runner.outcome.output = "        1 file(s) copied\r\n";
    ASSERT_TRUE(run("copy side\\allied\\*.* ..").ok());
    ASSERT_EQ(runner.requests.size(), 1U);
    const ProcessRequest& request = runner.requests[0];
    EXPECT_EQ(request.program, "/opt/dos/command.com");
    EXPECT_EQ(request.arguments, (std::vector<std::string>{"/C", "copy side\\allied\\*.* .."}));
    EXPECT_EQ(request.working_directory, "/games/kov");
    EXPECT_TRUE(request.capture_output);
    // A captured file command never suspends the display.
    EXPECT_EQ(keyboard.suspends(), 0);
    EXPECT_EQ(row(1), "        1 file(s) copied");
    EXPECT_EQ(console.cursor_row(), 2);
}

TEST_F(ComspecRunnerTest, CapturesEveryFileCommandAndGivesOtherLinesTheTerminal) {
    struct Case {
        std::string_view line;
        bool captured;
    };
    const Case cases[] = {
        {"DEL KOV.EXE", true},
        {"ren ????????.1qm ????????.sqm", true},
        {"COPY SQUADATA\\BIN\\OPENDAY\\KOV.EXE", true},
        {"KOV.EXE", false},
    };
    int suspends = 0;
    for (const Case& test : cases) {
        // on_run is called inside runner.run, so it sees the console as it is while the process
        // runs.
        runner.on_run = [&](const ProcessRequest&) {
            // While a program has the terminal, the console's display is suspended.
            EXPECT_EQ(keyboard.suspends() - keyboard.resumes(), test.captured ? 0 : 1) << test.line;
            return ProcessOutcome{};
        };
        ASSERT_TRUE(run(test.line).ok());
        EXPECT_EQ(runner.requests.back().capture_output, test.captured) << test.line;
        // This is a running count of uncaptured lines: each one adds exactly one suspend and one
        // matching resume.
        suspends += test.captured ? 0 : 1;
        EXPECT_EQ(keyboard.suspends(), suspends);
        EXPECT_EQ(keyboard.resumes(), suspends);
    }
}

TEST_F(ComspecRunnerTest, AnInterpreterThatCannotStartIsFatal) {
    const struct {
        StartError error;
        FatalError fatal;
    } cases[] = {
        {StartError::NotFound, FatalError::IllegalFunctionCall},
        {StartError::NotRunnable, FatalError::IllegalFunctionCall},
        {StartError::Other, FatalError::IllegalFunctionCall},
        {StartError::OutOfMemory, FatalError::OutOfMemory},
    };
    for (const auto& test : cases) {
        // runner.outcome persists across iterations, so each case sets start_error anew.
        runner.outcome.start_error = test.error;
        const Status status = run("del *.txt");
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.stop().kind, StopKind::Fatal);
        EXPECT_EQ(status.stop().error, test.fatal);
        // The location names the command-line segment and the line, whatever the error.
        EXPECT_EQ(status.stop().location, locate(FatalSegment::RunCommandLine, "del *.txt"));
        // Standard error gets the cause: which program COMSPEC names.
        EXPECT_TRUE(status.stop().detail.starts_with(
            "COMSPEC names /opt/dos/command.com, which cannot be started: "))
            << status.stop().detail;
    }
}

// The interpreter's status says whether a file command did all it should; the game's is its own.
TEST_F(ComspecRunnerTest, AFileCommandFailsByItsStatusAndTheGameNever) {
    struct Case {
        std::string_view line;
        int exit_status;
        bool fails;
    };
    // The same copy line with status 0 and status 7 shows that the status alone decides. KOV.EXE
    // with 7 stays ok because its output is not captured.
    const Case cases[] = {
        {"copy side\\allied\\*.* ..", 0, false},
        {"copy side\\allied\\*.* ..", 7, true},
        {"del *.txt", 1, true},
        {"ren ????????.1qm ????????.sqm", 2, true},
        {"KOV.EXE", 7, false},
    };
    for (const Case& test : cases) {
        // start_error keeps its default of None, so every run reaches the status check.
        runner.outcome.exit_status = test.exit_status;
        const Status status = run(test.line);
        ASSERT_EQ(status.ok(), !test.fails) << test.line;
        if (test.fails) {
            EXPECT_EQ(status.stop().kind, StopKind::LineFailed);
            // The report must name both the line and the status.
            EXPECT_NE(status.stop().detail.find(test.line), std::string::npos);
            EXPECT_NE(status.stop().detail.find("status " + std::to_string(test.exit_status)),
                      std::string::npos)
                << status.stop().detail;
        }
    }
}

TEST(FindComspecTest, TheInterpreterIsNamedByAnAbsolutePathOnceAndForAll) {
    testing::TemporaryTree tree;
    // The content only makes the file exist; the search accepts any existing file.
    tree.write("bin/dosshell", "#!/bin/sh\n");
    // The conventions of the system the tests run on, which the temporary folder's path follows.
    const HostConventions host = testing::test_host_conventions();
    // The first entry of the search path does not exist and the second holds dosshell, joined by
    // the host's own separator.
    const std::string path =
        "/nonexistent" + std::string(1, host.search_path_separator) + (tree / "bin").string();
    // On Windows a path from the root is on the starting folder's drive.
    const std::string drive = tree.root().root_name().string();
    struct Case {
        std::string_view comspec;
        fs::path expected;
    };
    // Relative names are joined to tree/data, "../" is normalised away, the bare name is found in
    // bin, and a name found nowhere falls back to tree/data.
    const Case cases[] = {
        {"/opt/dos/command.com", drive + "/opt/dos/command.com"},
        {"tools/comspec.sh", tree / "data/tools/comspec.sh"},
        {"../comspec.sh", tree / "comspec.sh"},
        {"dosshell", tree / "bin/dosshell"},         // a bare name along the search path
        {"nothere.com", tree / "data/nothere.com"},  // not found: the starting folder, as on DOS
    };
    for (const Case& test : cases) {
        EXPECT_EQ(find_comspec(test.comspec, tree / "data", path, host), test.expected)
            << test.comspec;
    }
}

TEST(FindComspecTest, OnWindowsTheSearchPathHasSemicolonsAndNamesTheirExtensions) {
    testing::TemporaryTree tree;
    tree.write("bin/4DOS.EXE", "MZ");
    // These are Windows conventions built with a lookup that returns null for every name.
    const HostConventions windows = windows_host_conventions([](const char*) { return nullptr; });
    const std::string path = "C:\\nowhere;" + (tree / "bin").string();
    // The bare "4DOS" is found as 4DOS.EXE because the Windows conventions try the extensions, and
    // the full name finds the same file.
    EXPECT_EQ(find_comspec("4DOS", tree / "data", path, windows), tree / "bin/4DOS.EXE");
    EXPECT_EQ(find_comspec("4DOS.EXE", tree / "data", path, windows), tree / "bin/4DOS.EXE");
    // With a colon's meaning on POSIX systems, the same list is one folder that does not exist.
    EXPECT_EQ(find_comspec("4DOS", tree / "data", path, posix_host_conventions()),
              tree / "data/4DOS");
}

}  // namespace
}  // namespace trevalo
