// The shell services on real temporary trees: line length, directory change, probe, file lookup.
#include "shell/system_shell.hpp"

#include <gtest/gtest.h>

#include "console/fatal_location.hpp"
#include "console/headless_frontend.hpp"
#include "support/fake_process_runner.hpp"
#include "support/temporary_tree.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

// Exercises SystemShell on a temporary tree whose TREVALO folder is the data directory, with a
// fake process runner that records requests instead of starting programs. The tests cover the
// 124-character line limit for both interpreters, directory changes and their failures, the
// probe's effect on missing, empty and full files, and case-insensitive file lookup. The guard
// restores the process's current directory, which change_directory moves.
class SystemShellTest : public ::testing::Test {
protected:
    SystemShellTest() { tree.make_folder("TREVALO"); }

    // A shell whose working directory is the data directory (or another folder).
    SystemShell make_shell(std::optional<std::string> comspec = std::nullopt,
                           const std::optional<fs::path>& working_directory = std::nullopt) {
        // The raw pointer lets a test read the recorded requests after ownership has moved into
        // the shell, for as long as that shell lives.
        auto fake = std::make_unique<testing::FakeProcessRunner>();
        runner = fake.get();
        return SystemShell(
            console, ShellSetup{.processes = std::move(fake),
                                .copier = nullptr,
                                .comspec = std::move(comspec),
                                .working_directory = working_directory.value_or(tree / "TREVALO")});
    }
    static void expect_fatal(const Status& status, FatalError error, FatalLocation location) {
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.stop().kind, StopKind::Fatal);
        EXPECT_EQ(status.stop().error, error);
        EXPECT_EQ(status.stop().location, location);
    }

    testing::TemporaryTree tree;
    testing::WorkingDirectoryGuard working_directory_guard;
    HeadlessFrontend keyboard;
    Console console{keyboard};
    testing::FakeProcessRunner* runner = nullptr;
};

// A line of the given length that deletes a file of that name (only the last one matches).
std::string delete_line(std::size_t length) {
    // For length 124 this is "del " and 120 'x' characters, and for 125 it is 121, so each length
    // deletes a different file.
    std::string line = "del ";
    line.append(length - line.size(), 'x');
    return line;
}

TEST_F(SystemShellTest, RunsLinesOf124CharactersAndStopsAt125) {
    SystemShell shell = make_shell();
    tree.write("TREVALO/" + std::string(120, 'x'), "long");
    ASSERT_TRUE(shell.run(delete_line(124)).ok());
    EXPECT_FALSE(tree.exists("TREVALO/" + std::string(120, 'x')));
    const std::string too_long = delete_line(125);
    tree.write("TREVALO/" + std::string(121, 'x'), "kept");
    // The overlong line must be refused before anything runs, so the 121-character file survives.
    expect_fatal(shell.run(too_long), FatalError::IllegalFunctionCall,
                 locate(FatalSegment::RunCommandLine, too_long));
    EXPECT_TRUE(tree.exists("TREVALO/" + std::string(121, 'x')));
}

TEST_F(SystemShellTest, TheLengthLimitHoldsForTheComspecInterpreterToo) {
    // The fake runner only records the request, so the line succeeds whatever program this names.
    SystemShell shell = make_shell("/bin/false");
    ASSERT_TRUE(shell.run(delete_line(124)).ok());
    EXPECT_EQ(runner->requests.size(), 1U);
    EXPECT_EQ(runner->requests[0].working_directory, tree / "TREVALO");
    EXPECT_FALSE(shell.run(delete_line(125)).ok());
    // The rejected line never reaches the runner.
    EXPECT_EQ(runner->requests.size(), 1U);
}

TEST_F(SystemShellTest, WithoutComspecTheBuiltInInterpreterCarriesTheLinesOut) {
    SystemShell shell = make_shell();
    tree.write("TREVALO/phase/29may/a.2qm", "a");
    // The built-in copy resolves backslashes and a folder name in another letter case, copies into
    // the parent and starts no process.
    ASSERT_TRUE(shell.run("copy phase\\29MAY\\*.* ..").ok());
    EXPECT_EQ(tree.read("a.2qm"), "a");
    EXPECT_TRUE(runner->requests.empty());
}

TEST_F(SystemShellTest, ChangingToTheParentMakesTheGameDirectoryTheWorkingDirectory) {
    SystemShell shell = make_shell();
    ASSERT_TRUE(shell.change_directory("..").ok());
    // Compared with the canonical root because change_directory stores the physical path that the
    // process reports.
    EXPECT_EQ(shell.working_directory(), fs::canonical(tree.root()));
    EXPECT_EQ(fs::current_path(), fs::canonical(tree.root()));
    // Lines now act in the game directory.
    tree.write("KOV.EXE", "old");
    ASSERT_TRUE(shell.run("DEL KOV.EXE").ok());
    EXPECT_FALSE(tree.exists("KOV.EXE"));
}

TEST_F(SystemShellTest, ChangingToAFolderThatIsNotThereIsPathNotFound) {
    SystemShell shell = make_shell();
    tree.write("TREVALO/file.txt", "x");
    // Each path, including one that names a plain file, must fail with PathNotFound and leave the
    // working directory unchanged.
    for (const std::string_view path : {"nothere", "file.txt", "\\", "..\\..\\nothere"}) {
        expect_fatal(shell.change_directory(path), FatalError::PathNotFound,
                     locate(FatalSegment::ChangeDirectory, path));
    }
    EXPECT_EQ(shell.working_directory(), tree / "TREVALO");
}

TEST_F(SystemShellTest, TheRootHasNoParentToChangeTo) {
    const fs::path before = fs::current_path();
    // Starting at "/", ".." has no folder to name, so neither the shell's directory nor the
    // process's moves.
    SystemShell shell = make_shell(std::nullopt, fs::path("/"));
    expect_fatal(shell.change_directory(".."), FatalError::PathNotFound,
                 locate(FatalSegment::ChangeDirectory, ".."));
    EXPECT_EQ(shell.working_directory(), "/");
    EXPECT_EQ(fs::current_path(), before);
}

TEST_F(SystemShellTest, ProbeAnswersWhetherTheFileHasContentAndDeletesAnEmptyOne) {
    SystemShell shell = make_shell();
    tree.write("TREVALO/EMPTY.TXT", "");
    const fs::path full = tree.write("TREVALO/19.TXT", "set up");
    // An old time makes any write to the full file show in its modification time.
    fs::last_write_time(full, testing::old_time());
    const auto full_time = fs::last_write_time(full);

    const Result<bool> missing = shell.probe("jg52.txt");
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing.value());

    // The lookup ignores letter case, so "empty.txt" finds EMPTY.TXT.
    const Result<bool> empty = shell.probe("empty.txt");
    ASSERT_TRUE(empty.ok());
    EXPECT_FALSE(empty.value());

    const Result<bool> has_content = shell.probe("19.txt");
    ASSERT_TRUE(has_content.ok());
    EXPECT_TRUE(has_content.value());

    // The missing file stays missing, the empty one is gone, the full one is as it was.
    EXPECT_EQ(tree.names("TREVALO"), (std::vector<std::string>{"19.TXT"}));
    EXPECT_EQ(tree.read("TREVALO/19.TXT"), "set up");
    EXPECT_EQ(fs::last_write_time(full), full_time);
}

TEST_F(SystemShellTest, ProbeFailuresAreFatal) {
    SystemShell shell = make_shell();
    tree.make_folder("TREVALO/folder.txt");
    // A folder part that does not resolve is PathNotFound, and the location is built from the
    // whole file name.
    const Result<bool> no_folder = shell.probe("nothere\\19.txt");
    ASSERT_FALSE(no_folder.ok());
    EXPECT_EQ(no_folder.stop().error, FatalError::PathNotFound);
    EXPECT_EQ(no_folder.stop().location, locate(FatalSegment::ProbeFile, "nothere\\19.txt"));
    // A folder found where a marker file is looked for is an access error, and the probe must
    // leave that folder in place.
    const Result<bool> a_folder = shell.probe("FOLDER.TXT");
    ASSERT_FALSE(a_folder.ok());
    EXPECT_EQ(a_folder.stop().error, FatalError::PathFileAccessError);
    EXPECT_TRUE(fs::is_directory(tree / "TREVALO/folder.txt"));
}

TEST_F(SystemShellTest, FileExistsFindsFilesWithoutRegardToCaseButNotFolders) {
    tree.write("SquaData/Bin/OpenDay/kov.exe", "day");
    tree.make_folder("SquaData/Bin/OpenNite");
    SystemShell shell = make_shell(std::nullopt, tree.root());
    EXPECT_TRUE(shell.file_exists("SQUADATA\\BIN\\OPENDAY\\KOV.EXE"));
    // A folder without the file, the folder itself, and a folder that is not there all count as no
    // file.
    EXPECT_FALSE(shell.file_exists("SQUADATA\\BIN\\OPENNITE\\KOV.EXE"));
    EXPECT_FALSE(shell.file_exists("SQUADATA\\BIN\\OPENNITE"));
    EXPECT_FALSE(shell.file_exists("SQUADATA\\BIN\\SQDDAY\\KOV.EXE"));
}

}  // namespace
}  // namespace trevalo
