// A copy that stops part-way through leaves the old file whole and no temporary file behind:
// when a write fails (a full disk, a quota), and when the process dies in the middle of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "console/headless_frontend.hpp"
#include "platform/file_copy.hpp"
#include "platform/process.hpp"
#include "shell/builtin_interpreter.hpp"
#include "support/temporary_tree.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

using Names = std::vector<std::string>;

constexpr std::size_t large_file_bytes = 8 * 1024 * 1024;
constexpr rlim_t write_limit_bytes = 1024 * 1024;
constexpr int reported_status = 0;
constexpr int not_reported_status = 1;
constexpr int died_status = 3;

enum class AtTheLimit {
    WriteFails,   // the write returns an error and the interpreter goes on
    ProcessDies,  // the process ends on the spot, with no chance to clean up
};

void die_at_once(int /*signal*/) {
    _exit(died_status);
}

// Runs a line in a child process that may write no file larger than the limit, so every copy of
// a large file stops after its first megabyte. Returns the child's exit status: reported_status
// when the interpreter printed the expected row, died_status when it died in the copy.
template <class Copier>
int run_with_write_limit(std::string_view line, const fs::path& working_directory,
                         std::string_view expected_row, AtTheLimit at_the_limit) {
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, at_the_limit == AtTheLimit::WriteFails ? SIG_IGN : die_at_once);
        const rlimit limit{write_limit_bytes, write_limit_bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        HeadlessFrontend keyboard;
        Console console{keyboard};
        SystemProcessRunner runner;
        Copier copier;
        BuiltinInterpreter interpreter(console, runner, copier);
        interpreter.run_file_line(line, working_directory);
        bool reported = false;
        for (int row = 1; row <= window_last_row; ++row) {
            reported = reported || console.text_screen().row_text(row).starts_with(expected_row);
        }
        _exit(reported ? reported_status : not_reported_status);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CampaignTree {
public:
    CampaignTree() {
        tree.write("TREVALO/phase/26may/BIG.DAT", std::string(large_file_bytes, 'n'));
        tree.write("TREVALO/phase/26may/small.dat", "small new");
        tree.write("big.dat", "old campaign data");
        tree.write("SMALL.DAT", "small old");
    }
    testing::TemporaryTree tree;
};

template <class Copier>
class CopyCrashSafetyTest : public ::testing::Test {};
using Copiers = ::testing::Types<PortableFileCopier, SystemFileCopier>;
TYPED_TEST_SUITE(CopyCrashSafetyTest, Copiers);

TYPED_TEST(CopyCrashSafetyTest, AWriteFailurePartWayKeepsTheOldTargetAndLeavesNoTemporaryFile) {
    CampaignTree campaign;
    testing::TemporaryTree& tree = campaign.tree;
    EXPECT_EQ(run_with_write_limit<TypeParam>("copy phase\\26may\\*.* ..", tree / "TREVALO",
                                              "        1 file(s) copied", AtTheLimit::WriteFails),
              reported_status);
    EXPECT_EQ(tree.read("big.dat"), "old campaign data");
    // The copy goes on with the next file, as DOS does.
    EXPECT_EQ(tree.read("SMALL.DAT"), "small new");
    EXPECT_EQ(tree.names(), (Names{"SMALL.DAT", "TREVALO", "big.dat"}));
}

TYPED_TEST(CopyCrashSafetyTest, AWriteFailureOnANewFileLeavesNothing) {
    testing::TemporaryTree tree;
    tree.write("SQUADATA/BIN/SQDDAY/KOV.EXE", std::string(large_file_bytes, 'x'));
    EXPECT_EQ(run_with_write_limit<TypeParam>("COPY SQUADATA\\BIN\\SQDDAY\\KOV.EXE", tree.root(),
                                              "        0 file(s) copied", AtTheLimit::WriteFails),
              reported_status);
    EXPECT_EQ(tree.names(), (Names{"SQUADATA"}));
}

// The program's own copier writes into a file without a name, so even a process that dies in the
// middle of a copy leaves nothing but the old files.
TEST(SystemCopyCrashSafetyTest, AProcessThatDiesInTheCopyLeavesTheOldFilesAndNothingElse) {
    CampaignTree campaign;
    testing::TemporaryTree& tree = campaign.tree;
    EXPECT_EQ(run_with_write_limit<SystemFileCopier>("copy phase\\26may\\*.* ..", tree / "TREVALO",
                                                     "", AtTheLimit::ProcessDies),
              died_status);
    EXPECT_EQ(tree.read("big.dat"), "old campaign data");
    EXPECT_EQ(tree.read("SMALL.DAT"), "small old");  // its turn never came
    EXPECT_EQ(tree.names(), (Names{"SMALL.DAT", "TREVALO", "big.dat"}));

    fs::remove(tree / "big.dat");
    EXPECT_EQ(run_with_write_limit<SystemFileCopier>("copy phase\\26may\\big.dat ..",
                                                     tree / "TREVALO", "", AtTheLimit::ProcessDies),
              died_status);
    EXPECT_EQ(tree.names(), (Names{"SMALL.DAT", "TREVALO"}));
}

}  // namespace
}  // namespace trevalo
