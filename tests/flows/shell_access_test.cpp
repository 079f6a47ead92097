// The shell's access errors, seen by a user who may not enter a folder or delete a file: the
// test runs the shell in a child process that drops root's rights first.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/fatal_location.hpp"
#include "console/headless_frontend.hpp"
#include "platform/process.hpp"
#include "shell/system_shell.hpp"
#include "support/temporary_tree.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

constexpr uid_t nobody = 65534;
constexpr int unexpected_status = 100;

// The fatal error the step stopped with, as a small number: 0 for none, 1 + the error otherwise;
// unexpected_status when the child could not take a plain user's rights.
template <class Step>
int fatal_error_as_plain_user(const fs::path& working_directory, Step step) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) {
            _exit(unexpected_status);
        }
        HeadlessFrontend keyboard;
        Console console{keyboard};
        SystemShell shell(console, ShellSetup{.processes = std::make_unique<SystemProcessRunner>(),
                                              .copier = nullptr,
                                              .comspec = std::nullopt,
                                              .working_directory = working_directory});
        const Status status = step(shell);
        _exit(status.ok() ? 0 : 1 + static_cast<int>(status.stop().error));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : unexpected_status;
}

constexpr int as_status(FatalError error) {
    return 1 + static_cast<int>(error);
}

class ShellAccessTest : public ::testing::Test {
protected:
    ShellAccessTest() {
        // Everyone may look into the tree, but only its owner may change it.
        fs::permissions(tree.root(), fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
        tree.make_folder("TREVALO");
    }
    testing::TemporaryTree tree;
};

TEST_F(ShellAccessTest, AFolderThatMayNotBeEnteredIsPathFileAccessError) {
    fs::permissions(tree.make_folder("TREVALO/locked"), fs::perms::none);
    fs::permissions(tree.make_folder("TREVALO/open"), fs::perms::all);
    EXPECT_EQ(fatal_error_as_plain_user(
                  tree / "TREVALO", [](Shell& shell) { return shell.change_directory("locked"); }),
              as_status(FatalError::PathFileAccessError));
    EXPECT_EQ(fatal_error_as_plain_user(
                  tree / "TREVALO", [](Shell& shell) { return shell.change_directory("open"); }),
              0);
}

TEST_F(ShellAccessTest, AMarkerThatCannotBeOpenedOrDeletedIsPathFileAccessError) {
    fs::permissions(tree.write("TREVALO/sealed.txt", "set up"), fs::perms::none);
    tree.write("TREVALO/19.txt", "");  // empty, in a folder the user may not change
    const auto read_only = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(tree / "TREVALO", read_only);
    const auto probe = [](std::string_view name) {
        return [name](Shell& shell) -> Status {
            const Result<bool> answer = shell.probe(name);
            return answer.ok() ? Status{} : answer.stop();
        };
    };
    EXPECT_EQ(fatal_error_as_plain_user(tree / "TREVALO", probe("sealed.txt")),
              as_status(FatalError::PathFileAccessError));
    EXPECT_EQ(fatal_error_as_plain_user(tree / "TREVALO", probe("19.txt")),
              as_status(FatalError::PathFileAccessError));
    EXPECT_TRUE(tree.exists("TREVALO/19.txt"));
    fs::permissions(tree / "TREVALO", fs::perms::owner_all);  // so the tree can be removed
}

}  // namespace
}  // namespace trevalo
