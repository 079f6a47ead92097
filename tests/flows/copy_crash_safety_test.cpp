// A copy that stops part-way through leaves the old file whole and no temporary file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "console/headless_frontend.hpp"
#include "platform/process.hpp"
#include "shell/builtin_interpreter.hpp"
#include "support/temporary_tree.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

constexpr std::size_t large_file_bytes = 8 * 1024 * 1024;
constexpr rlim_t write_limit_bytes = 1024 * 1024;

// Runs a line in a child process that may write no file larger than the limit, the way a full
// disk or a quota stops a copy part-way. Returns the child's exit status: 0 when the interpreter
// printed the expected row (its count of copied files).
int run_with_write_limit(std::string_view line, const fs::path& working_directory,
                         std::string_view expected_row) {
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
        const rlimit limit{write_limit_bytes, write_limit_bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        HeadlessFrontend keyboard;
        Console console{keyboard};
        SystemProcessRunner runner;
        BuiltinInterpreter interpreter(console, runner);
        interpreter.run(line, working_directory);
        bool reported = false;
        for (int row = 1; row <= window_last_row; ++row) {
            reported = reported || console.text_screen().row_text(row).starts_with(expected_row);
        }
        _exit(reported ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CopyCrashSafetyTest, AWriteFailurePartWayKeepsTheOldTargetAndLeavesNoTemporaryFile) {
    testing::TemporaryTree tree;
    tree.write("TREVALO/phase/26may/BIG.DAT", std::string(large_file_bytes, 'n'));
    tree.write("TREVALO/phase/26may/small.dat", "small new");
    tree.write("big.dat", "old campaign data");
    tree.write("SMALL.DAT", "small old");

    EXPECT_EQ(run_with_write_limit("copy phase\\26may\\*.* ..", tree / "TREVALO",
                                   "        1 file(s) copied"),
              0);

    EXPECT_EQ(tree.read("big.dat"), "old campaign data");
    // The copy goes on with the next file, as DOS does.
    EXPECT_EQ(tree.read("SMALL.DAT"), "small new");
    EXPECT_EQ(tree.names(), (std::vector<std::string>{"SMALL.DAT", "TREVALO", "big.dat"}));
}

TEST(CopyCrashSafetyTest, AWriteFailureOnANewFileLeavesNothing) {
    testing::TemporaryTree tree;
    tree.write("SQUADATA/BIN/SQDDAY/KOV.EXE", std::string(large_file_bytes, 'x'));
    EXPECT_EQ(run_with_write_limit("COPY SQUADATA\\BIN\\SQDDAY\\KOV.EXE", tree.root(),
                                   "        0 file(s) copied"),
              0);
    EXPECT_EQ(tree.names(), (std::vector<std::string>{"SQUADATA"}));
}

}  // namespace
}  // namespace trevalo
