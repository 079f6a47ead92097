// Faults injected on purpose into the launch and the set-up: a variant that cannot be read, a
// file-size limit, an interpreter that fails or truncates, and the process killed at many points.
// Whatever happens, KOV.EXE is the old file or the whole variant, a marker is there only after a
// complete set-up, and the next start leaves no temporary file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/launcher.hpp"
#include "console/headless_frontend.hpp"
#include "originals/leftovers.hpp"
#include "platform/file_copy.hpp"
#include "platform/process.hpp"
#include "shell/system_shell.hpp"
#include "squadron/mission_setup.hpp"
#include "support/fake_process_runner.hpp"
#include "support/setup_parameters.hpp"
#include "support/temporary_tree.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

using Names = std::vector<std::string>;

constexpr std::size_t large_file_bytes = 24 * 1024 * 1024;
constexpr int kill_points = 7;

enum class Interpreter { BuiltinUnnamedFiles, BuiltinPortable, Comspec };

// A COMSPEC that does what a careless one does: deletes first, then copies in place with cp.
// clang-format off
constexpr std::string_view careless_comspec = R"sh(#!/bin/sh
line=$2
case "$line" in
  DEL\ *) rm -f "${line#DEL }" ;;
  COPY\ *) cp "$(printf '%s' "${line#COPY }" | tr '\\' /)" . || exit 1 ;;
esac
exit 0
)sh";
// clang-format on

// Whether a file holds exactly `size_bytes` copies of `filler`, read in blocks (a character-wise
// read of a large file takes long in the sanitizer build).
bool holds_only(const fs::path& file, char filler, std::size_t size_bytes) {
    std::ifstream stream(file, std::ios::binary);
    std::vector<char> block(1024 * 1024);
    std::size_t seen = 0;
    while (stream) {
        stream.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto count = static_cast<std::size_t>(stream.gcount());
        if (std::find_if(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(count),
                         [&](char c) { return c != filler; }) !=
            block.begin() + static_cast<std::ptrdiff_t>(count)) {
            return false;
        }
        seen += count;
    }
    return seen == size_bytes;
}

// What a child process reports by its exit status.
constexpr int child_ok = 0;
constexpr int child_refused = 3;
constexpr int child_line_failed = 4;
constexpr int child_other = 9;

// Runs `body` in a child process (so it can be limited, demoted or killed) and returns its status;
// with a delay, the child is killed with SIGKILL after it, and -1 means it was killed.
int in_child(const std::function<int()>& body,
             std::optional<std::chrono::microseconds> kill_after) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(body());
    }
    if (kill_after) {
        std::this_thread::sleep_for(*kill_after);
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A game directory with an old KOV.EXE and a large SQDDAY variant, and a data directory.
class GameTree {
public:
    GameTree() {
        tree.make_folder("TREVALO");
        tree.write("KOV.EXE", old_game);
        tree.write("SQUADATA/BIN/SQDDAY/KOV.EXE", std::string(large_file_bytes, 'v'));
        const fs::path comspec = tree.write("comspec.sh", careless_comspec);
        fs::permissions(comspec, fs::perms::owner_all);
    }

    SystemShell shell(Console& console, Interpreter interpreter) const {
        std::unique_ptr<FileCopier> copier;
        if (interpreter == Interpreter::BuiltinPortable) {
            copier = std::make_unique<PortableFileCopier>();
        } else {
            copier = std::make_unique<SystemFileCopier>();
        }
        std::unique_ptr<ProcessRunner> runner;
        if (interpreter == Interpreter::Comspec) {
            runner = std::make_unique<SystemProcessRunner>();
        } else {
            runner = std::make_unique<testing::FakeProcessRunner>();
        }
        std::optional<std::string> comspec;
        if (interpreter == Interpreter::Comspec) {
            comspec = (tree / "comspec.sh").string();
        }
        return SystemShell(console, ShellSetup{.processes = std::move(runner),
                                               .copier = std::move(copier),
                                               .comspec = std::move(comspec),
                                               .working_directory = tree / "TREVALO",
                                               // The large variant is no real program: an
                                               // emulator that ends at once stands in for DOS.
                                               .emulators = {.command_template = "true",
                                                             .search_path = "/usr/bin:/bin",
                                                             .has_display = false,
                                                             .log_file = {},
                                                             .host = {},
                                                             .start_folder = {}}});
    }

    // The launch in this process's child: child_ok, child_refused or child_other.
    int launch(Interpreter interpreter) const {
        HeadlessFrontend keyboard;
        Console console{keyboard};
        SystemShell system = shell(console, interpreter);
        const Status status = launch_game(console, system, LaunchVariant::SquadronDaytime);
        if (status.ok()) {
            return child_ok;
        }
        return status.stop().kind == StopKind::Refused ? child_refused : child_other;
    }

    bool holds_old_game() const {
        std::error_code error;
        return fs::file_size(tree / "KOV.EXE", error) == old_game.size() &&
               tree.read("KOV.EXE") == old_game;
    }
    // KOV.EXE is the old file or the whole variant.
    bool game_is_whole() const {
        return holds_old_game() || holds_only(tree / "KOV.EXE", 'v', large_file_bytes);
    }

    Names leftovers() const {
        Names found;
        for (const std::string& name : tree.names()) {
            if (name.starts_with(temporary_name_prefix) || name.ends_with(kept_aside_suffix)) {
                found.push_back(name);
            }
        }
        return found;
    }

    static constexpr std::string_view old_game = "#!/bin/sh\necho the old game\n";
    testing::TemporaryTree tree;
    testing::WorkingDirectoryGuard working_directory_guard;
};

class LaunchFaultTest : public ::testing::TestWithParam<Interpreter> {};

// A variant the program may not read, or not write whole under a file-size limit: KOV.EXE stays.
TEST_P(LaunchFaultTest, AVariantThatCannotBeCopiedLeavesKovExeAndStartsNothing) {
    struct Fault {
        const char* name;
        std::function<void()> in_child;
    };
    const Fault faults[] = {
        {"unreadable variant",
         [] {
             // Root reads everything: the copy runs as nobody, with the tree open to it.
             (void)setgid(65534);
             (void)setuid(65534);
         }},
        {"file-size limit",
         [] {
             signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{1024 * 1024, 1024 * 1024};
             setrlimit(RLIMIT_FSIZE, &limit);
         }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        GameTree game;
        const fs::path variant = game.tree / "SQUADATA/BIN/SQDDAY/KOV.EXE";
        if (std::string_view(fault.name) == "unreadable variant") {
            fs::permissions(variant, fs::perms::none);
            fs::permissions(game.tree.root(), fs::perms::all);
            fs::permissions(game.tree / "TREVALO", fs::perms::all);
            fs::permissions(game.tree / "comspec.sh", fs::perms::all);
            fs::permissions(game.tree / "KOV.EXE", fs::perms::all);
            if (geteuid() != 0 && access(variant.c_str(), R_OK) == 0) {
                GTEST_SKIP() << "this user can read a file with no permission bits";
            }
        }
        const int status = in_child(
            [&] {
                if (geteuid() == 0 || std::string_view(fault.name) != "unreadable variant") {
                    fault.in_child();
                }
                return game.launch(GetParam());
            },
            std::nullopt);
        EXPECT_EQ(status, child_refused);
        EXPECT_TRUE(game.holds_old_game());
        EXPECT_EQ(game.leftovers(), Names{});
    }
}

// Killed at any moment of the launch's copy, the game keeps a whole KOV.EXE; the next start puts
// a kept-aside one back and removes the temporary files.
TEST_P(LaunchFaultTest, KilledAtManyPointsOfTheCopyKovExeIsNeverLost) {
    GameTree timing;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(in_child([&] { return timing.launch(GetParam()); }, std::nullopt), child_ok);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(timing.game_is_whole());
    ASSERT_EQ(timing.leftovers(), Names{});

    int killed = 0;
    for (int point = 0; point < kill_points; ++point) {
        GameTree game;
        const auto delay = whole * point / kill_points;
        if (in_child([&] { return game.launch(GetParam()); }, delay) == -1) {
            ++killed;
        }
        (void)clear_leftovers(game.tree / "TREVALO", game_program);
        EXPECT_TRUE(game.game_is_whole()) << "killed after " << delay.count() << " us";
        EXPECT_EQ(game.leftovers(), Names{});
    }
    EXPECT_GT(killed, 0) << "the kills came too late to test anything";
}

// The careless interpreter's faults: it fails on every line, or truncates the copy and says 0.
TEST(ComspecLaunchFaultTest, AFailingOrTruncatingInterpreterLeavesKovExe) {
    struct Case {
        const char* name;
        std::string_view script;
    };
    const Case cases[] = {
        {"exits 7 on every line", "#!/bin/sh\nexit 7\n"},
        {"deletes, then fails to copy",
         "#!/bin/sh\ncase \"$2\" in DEL*) rm -f KOV.EXE;; COPY*) exit 1;; esac\n"},
        {"truncates and says nothing",
         "#!/bin/sh\ncase \"$2\" in COPY*) head -c 10 SQUADATA/BIN/SQDDAY/KOV.EXE > KOV.EXE;; "
         "esac\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GameTree game;
        fs::permissions(game.tree.write("comspec.sh", test.script), fs::perms::owner_all);
        EXPECT_EQ(in_child([&] { return game.launch(Interpreter::Comspec); }, std::nullopt),
                  child_refused);
        EXPECT_TRUE(game.holds_old_game());
        EXPECT_EQ(game.leftovers(), Names{});
    }
}

INSTANTIATE_TEST_SUITE_P(Interpreters, LaunchFaultTest,
                         ::testing::Values(Interpreter::BuiltinUnnamedFiles,
                                           Interpreter::BuiltinPortable, Interpreter::Comspec),
                         [](const ::testing::TestParamInfo<Interpreter>& test_info) {
                             switch (test_info.param) {
                                 case Interpreter::BuiltinUnnamedFiles:
                                     return std::string("BuiltinUnnamedFiles");
                                 case Interpreter::BuiltinPortable:
                                     return std::string("BuiltinPortable");
                                 case Interpreter::Comspec:
                                     return std::string("Comspec");
                             }
                             return std::string("unknown");
                         });

// A full set-up of large files killed at many points: every file of the game directory is its old
// or its new self, and the marker is there only when every other file arrived.
TEST(SetupFaultTest, KilledAtManyPointsAMarkerMeansACompleteSetUp) {
    const std::vector<std::string> game_files = {"SIDE.DAT",  "NATION.DAT", "TYPE.DAT",
                                                 "19SQN.MNU", "19SQN.PIC",  "19SQN.DAT"};
    const std::vector<std::string> sources = {"side/allied/SIDE.DAT",  "nation/british/NATION.DAT",
                                              "type/fighter/TYPE.DAT", "sqn/19Sqn/19SQN.MNU",
                                              "sqn/19Sqn/19SQN.PIC",   "sqn/19Sqn/19SQN.DAT"};
    const auto lay_out = [&](testing::TemporaryTree& tree) {
        for (std::size_t i = 0; i < sources.size(); ++i) {
            tree.write("TREVALO/" + sources[i], std::string(large_file_bytes / 4, 'n'));
            tree.write(game_files[i], "old");
        }
        tree.write("TREVALO/sqn/19Sqn/19.txt", "No.19 Squadron");
        tree.write("TREVALO/sqn/19Sqn/19A.1QM", "mission");
    };
    const auto set_up = [&](const testing::TemporaryTree& tree) {
        HeadlessFrontend keyboard;
        Console console{keyboard};
        SystemShell shell(console,
                          ShellSetup{.processes = std::make_unique<testing::FakeProcessRunner>(),
                                     .copier = std::make_unique<PortableFileCopier>(),
                                     .comspec = std::nullopt,
                                     .working_directory = tree / "TREVALO"});
        const Result<SetupOutcome> outcome =
            run_squadron_setup(console, shell, testing::no19_setup);
        if (outcome.ok()) {
            return child_ok;
        }
        return outcome.stop().kind == StopKind::LineFailed ? child_line_failed : child_other;
    };

    testing::TemporaryTree timing;
    lay_out(timing);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(in_child([&] { return set_up(timing); }, std::nullopt), child_ok);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);

    int markers = 0;
    for (int point = 1; point <= kill_points; ++point) {
        testing::TemporaryTree tree;
        lay_out(tree);
        const auto delay = whole * point / kill_points;
        (void)in_child([&] { return set_up(tree); }, delay);
        (void)clear_leftovers(tree / "TREVALO", game_program);
        bool all_new = true;
        for (const std::string& name : game_files) {
            std::error_code error;
            const bool old = fs::file_size(tree / name, error) == 3 && tree.read(name) == "old";
            EXPECT_TRUE(old || holds_only(tree / name, 'n', large_file_bytes / 4))
                << name << " after " << delay.count() << " us";
            all_new = all_new && !old;
        }
        if (tree.exists("TREVALO/19.txt")) {
            ++markers;
            EXPECT_TRUE(all_new) << "a marker after an incomplete set-up, " << delay.count()
                                 << " us";
        }
        for (const std::string_view folder : {"", "TREVALO"}) {
            for (const std::string& name : tree.names(folder)) {
                EXPECT_FALSE(name.starts_with(temporary_name_prefix)) << name;
            }
        }
    }
    EXPECT_LT(markers, kill_points) << "the kills came too late to test anything";

    // A file-size limit (a full disk): the first line that cannot write its file stops the set-up,
    // so the marker, copied last, never arrives.
    testing::TemporaryTree limited;
    lay_out(limited);
    const int status = in_child(
        [&] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{1024 * 1024, 1024 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            return set_up(limited);
        },
        std::nullopt);
    EXPECT_EQ(status, child_line_failed);
    EXPECT_FALSE(limited.exists("TREVALO/19.txt"));
    EXPECT_EQ(limited.read("SIDE.DAT"), "old");
}

}  // namespace
}  // namespace trevalo
