// Starting real programs: arguments, working directory, captured output, exit status, failures.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <sstream>

#include "platform/process.hpp"
#include "support/temporary_tree.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

class ProcessRunnerTest : public ::testing::Test {
protected:
    // A shell script the runner can start directly.
    fs::path script(std::string_view name, std::string_view body) {
        fs::path file = tree.write(name, "#!/bin/sh\n" + std::string(body));
        fs::permissions(file, fs::perms::owner_all);
        return file;
    }
    ProcessOutcome run(const fs::path& program, std::vector<std::string> arguments = {},
                       bool capture = true) {
        ProcessRequest request;
        request.program = program;
        request.arguments = std::move(arguments);
        request.working_directory = tree.root();
        request.capture_output = capture;
        return runner.run(request);
    }
    testing::TemporaryTree tree;
    SystemProcessRunner runner;
};

TEST_F(ProcessRunnerTest, PassesArgumentsUnchangedAndCapturesBothOutputs) {
    const fs::path program = script("show.sh", R"(printf '%s|' "$@"; echo; echo err >&2; pwd)");
    const ProcessOutcome outcome = run(program, {"/C", "copy side\\allied\\*.* ..", ""});
    EXPECT_EQ(outcome.start_error, StartError::None);
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.output,
              "/C|copy side\\allied\\*.* ..||\nerr\n" + tree.root().string() + "\n");
}

TEST_F(ProcessRunnerTest, ReportsTheExitStatusAndASignalThatEndedTheProgram) {
    EXPECT_EQ(run(script("three.sh", "exit 3\n")).exit_status, 3);
    EXPECT_EQ(run(script("killed.sh", "kill -9 $$\n")).exit_status, 128 + 9);
}

TEST_F(ProcessRunnerTest, ReadsMoreOutputThanAPipeHoldsWithoutBlockingAndKeepsItsEnd) {
    const ProcessOutcome outcome =
        run(script("much.sh", "head -c 1000000 /dev/zero | tr '\\0' x; echo END\n"));
    EXPECT_EQ(outcome.output.size(), kept_output_bytes);
    EXPECT_EQ(outcome.output.substr(outcome.output.size() - 6), "xxEND\n");
}

TEST_F(ProcessRunnerTest, CapturedProgramsReadNothing) {
    // Were standard input still the terminal, "cat" would wait for it.
    const ProcessOutcome outcome = run(script("reads.sh", "cat; echo done\n"));
    EXPECT_EQ(outcome.output, "done\n");
}

TEST_F(ProcessRunnerTest, TellsWhyAProgramCouldNotStart) {
    EXPECT_EQ(run(tree / "nothere").start_error, StartError::NotFound);
    const fs::path text = tree.write("plain.txt", "no program\n");
    EXPECT_EQ(run(text).start_error, StartError::NotRunnable);
    fs::permissions(text, fs::perms::owner_all);
    EXPECT_EQ(run(text).start_error, StartError::NotRunnable);  // no "#!" and no binary format
    EXPECT_EQ(run(tree.root()).start_error, StartError::NotRunnable);
}

TEST_F(ProcessRunnerTest, AProgramOnTheTerminalStartsWithTheUsualInterruptHandling) {
    // The signal mask and dispositions of the program: interrupt is neither blocked nor ignored.
    const ProcessOutcome outcome =
        run(script("signals.sh", "grep -E '^(SigBlk|SigIgn)' /proc/self/status > signals.txt\n"),
            {}, false);
    ASSERT_EQ(outcome.start_error, StartError::None);
    const std::string signals = tree.read("signals.txt");
    // SIGINT is signal 2, bit 1 of the masks.
    for (const std::string_view mask_name : {"SigBlk:", "SigIgn:"}) {
        const std::size_t at = signals.find(mask_name);
        ASSERT_NE(at, std::string::npos) << signals;
        const std::string mask = signals.substr(at + mask_name.size() + 1, 16);
        EXPECT_EQ(std::stoull(mask, nullptr, 16) & 0x2ULL, 0ULL) << mask_name << mask;
    }
}

// Whatever this process ignores (the file-size limit's signal, the keyboard's while it waits), a
// program starts with no signal ignored or blocked, sharing the terminal or not.
TEST_F(ProcessRunnerTest, ProgramsStartWithEverySignalAtItsDefault) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction saved_file_size {};
    struct sigaction saved_user {};
    sigaction(SIGXFSZ, &ignore, &saved_file_size);
    sigaction(SIGUSR1, &ignore, &saved_user);
    const fs::path program = script(
        "signals.sh", "sed -n 's/^Sig\\(Blk\\|Ign\\):\\t//p' /proc/self/status > signals.txt\n");
    // Signals 32 and 33 are the C library's own, out of any program's reach.
    constexpr unsigned long long library_signals = 0x180000000ULL;
    for (const bool capture : {true, false}) {
        EXPECT_EQ(run(program, {}, capture).exit_status, 0);
        std::istringstream masks(tree.read("signals.txt"));
        unsigned long long blocked = ~0ULL;
        unsigned long long ignored = ~0ULL;
        masks >> std::hex >> blocked >> ignored;
        EXPECT_EQ(blocked & ~library_signals, 0U)
            << (capture ? "captured" : "sharing the terminal");
        EXPECT_EQ(ignored & ~library_signals, 0U)
            << (capture ? "captured" : "sharing the terminal");
    }
    sigaction(SIGXFSZ, &saved_file_size, nullptr);
    sigaction(SIGUSR1, &saved_user, nullptr);
}

}  // namespace
}  // namespace trevalo
