// The launcher with the real shell services on a temporary game directory: the built-in
// interpreter replaces KOV.EXE and starts the stand-in game; the root has no game directory.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/launcher.hpp"
#include "app/main_flow.hpp"
#include "console/fatal_location.hpp"
#include "console/headless_frontend.hpp"
#include "platform/file_copy.hpp"
#include "platform/process.hpp"
#include "shell/system_shell.hpp"
#include "support/screen_text.hpp"
#include "support/temporary_tree.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

struct VariantFolder {
    LaunchVariant variant;
    std::string_view folder;
};

constexpr std::array variant_folders = {
    VariantFolder{LaunchVariant::OpenDaytime, "OPENDAY"},
    VariantFolder{LaunchVariant::OpenNightTime, "OPENNITE"},
    VariantFolder{LaunchVariant::SquadronDaytime, "SQDDAY"},
    VariantFolder{LaunchVariant::SquadronNightTime, "SQDNITE"},
};

class LauncherDiskTest : public ::testing::Test {
protected:
    // Builds the layout the launcher works on: an empty TREVALO directory next to a root KOV.EXE
    // and SQUADATA/BIN/<folder>/KOV.EXE. Every shell here starts in TREVALO, so the launcher's "cd
    // .." takes it to the tree root.
    LauncherDiskTest() {
        tree.make_folder("TREVALO");
        // The root KOV.EXE writes "original". A test can then tell whether the file was replaced,
        // or run unchanged.
        write_program("KOV.EXE", "echo original > started.txt\n");
        for (const VariantFolder& entry : variant_folders) {
            // Each stand-in says which variant it is and where it was started.
            write_program("SQUADATA/BIN/" + std::string(entry.folder) + "/KOV.EXE",
                          "echo " + std::string(entry.folder) + " \"$PWD\" \"$#\" > started.txt\n");
        }
    }
    void write_program(const std::string& path, const std::string& body) {
        const fs::path file = tree.write(path, "#!/bin/sh\n" + body);
        fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    }
    // Real processes and real file copies, with no comspec given, so the DEL, COPY and KOV.EXE
    // lines act on the temporary tree itself.
    SystemShell make_shell(const fs::path& working_directory) {
        return SystemShell(console, ShellSetup{.processes = std::make_unique<SystemProcessRunner>(),
                                               .copier = std::make_unique<SystemFileCopier>(),
                                               .comspec = std::nullopt,
                                               .working_directory = working_directory});
    }

    testing::TemporaryTree tree;
    testing::WorkingDirectoryGuard working_directory_guard;
    HeadlessFrontend keyboard;
    // Declared after keyboard because it is built from it. Moving it above keyboard would hand
    // Console a front end that is not yet constructed.
    Console console{keyboard};
};

TEST_F(LauncherDiskTest, EachVariantBecomesTheGamesKovExeAndIsStartedInTheGameDirectory) {
    for (const VariantFolder& entry : variant_folders) {
        // A new shell for each variant, so every launch starts again from TREVALO and not from
        // where the previous launch's "cd .." left a shell.
        SystemShell shell = make_shell(tree / "TREVALO");
        ASSERT_TRUE(launch_game(console, shell, entry.variant).ok()) << entry.folder;
        const std::string variant_path = "SQUADATA/BIN/" + std::string(entry.folder) + "/KOV.EXE";
        // After the copy the root KOV.EXE must match the variant byte for byte.
        EXPECT_EQ(tree.read("KOV.EXE"), tree.read(variant_path)) << entry.folder;
        EXPECT_EQ(fs::status(tree / "KOV.EXE").permissions(),
                  fs::status(tree / variant_path).permissions());
        // The expected text is "<folder> <canonical root> 0". It is the variant's own echo, run in
        // the tree root with no arguments.
        EXPECT_EQ(tree.read("started.txt"),
                  std::string(entry.folder) + " " + fs::canonical(tree.root()).string() + " 0\n");
        // Nothing else is left in the game directory: no temporary file, no second KOV.EXE.
        EXPECT_EQ(tree.names(),
                  (std::vector<std::string>{"KOV.EXE", "SQUADATA", "TREVALO", "started.txt"}));
        // Removed so that the next iteration's names() and read checks see only that launch's
        // output.
        fs::remove(tree / "started.txt");
    }
    // The game had the terminal to itself each time.
    EXPECT_EQ(keyboard.suspends(), 4);
    EXPECT_EQ(keyboard.resumes(), 4);
}

// Row 8 is the first row below the seven banner rows. The interpreter's copy message lands there,
// and the test checks both its text and its colours.
TEST_F(LauncherDiskTest, TheInterpretersMessagesAreWrittenBlackOnBlackBelowTheBanner) {
    SystemShell shell = make_shell(tree / "TREVALO");
    ASSERT_TRUE(launch_game(console, shell, LaunchVariant::OpenDaytime).ok());
    const std::string row_eight = testing::trimmed_row(console.text_screen(), 8);
    EXPECT_EQ(row_eight, "        1 file(s) copied");
    // Column 9 is the "1" after eight leading spaces. Foreground and background are both 0, so the
    // text is stored but not visible.
    EXPECT_EQ(console.text_screen().at(8, 9), (Cell{'1', 0, 0}));
}

TEST_F(LauncherDiskTest, FindsTheVariantWithoutRegardToCase) {
    // Both the folder and the file name lose their upper case, while the launcher still names
    // OPENNITE\KOV.EXE.
    fs::rename(tree / "SQUADATA/BIN/OPENNITE", tree / "SQUADATA/BIN/OpenNite");
    fs::rename(tree / "SQUADATA/BIN/OpenNite/KOV.EXE", tree / "SQUADATA/BIN/OpenNite/kov.exe");
    SystemShell shell = make_shell(tree / "TREVALO");
    ASSERT_TRUE(launch_game(console, shell, LaunchVariant::OpenNightTime).ok());
    // The copy replaces KOV.EXE in one step, keeping the name it has in the game directory.
    EXPECT_EQ(tree.names(),
              (std::vector<std::string>{"KOV.EXE", "SQUADATA", "TREVALO", "started.txt"}));
    // Only the first word is checked. The script's contents were not changed by the renames, so it
    // still echoes OPENNITE.
    EXPECT_EQ(tree.read("started.txt").substr(0, 9), "OPENNITE ");
}

TEST_F(LauncherDiskTest, AMissingVariantLeavesKovExeAsItWas) {
    // Only the file is removed and its folder stays, so the refusal comes from the missing
    // executable.
    fs::remove(tree / "SQUADATA/BIN/SQDDAY/KOV.EXE");
    const std::string before = tree.read("KOV.EXE");
    SystemShell shell = make_shell(tree / "TREVALO");
    const Status status = launch_game(console, shell, LaunchVariant::SquadronDaytime);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.stop().kind, StopKind::Refused);
    EXPECT_EQ(tree.read("KOV.EXE"), before);
    EXPECT_FALSE(tree.exists("started.txt"));
    // No suspend means that no program was started before the refusal.
    EXPECT_EQ(keyboard.suspends(), 0);
}

TEST_F(LauncherDiskTest, ADataDirectoryAtTheRootStopsWithPathNotFoundAfterTheBanner) {
    // The shell starts at the root, so there is no folder above it. The launch is expected to stop
    // fatally at the change to "..".
    SystemShell shell = make_shell("/");
    const Status status = launch_game(console, shell, LaunchVariant::OpenDaytime);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.stop().kind, StopKind::Fatal);
    EXPECT_EQ(status.stop().error, FatalError::PathNotFound);
    EXPECT_EQ(status.stop().location, locate(FatalSegment::ChangeDirectory, ".."));
    // 36 ticks is the full two-second wait, so the stop comes after the banner's wait has run.
    EXPECT_EQ(keyboard.now(), 36);  // after the wait
    EXPECT_NE(console.text_screen().row_text(3).find("Open Daytime Mode"), std::string::npos);
    // The failed change of directory leaves the shell where it started.
    EXPECT_EQ(shell.working_directory(), "/");
}

// The whole program on the headless front end: leave the intro, answer the main menu.
class ProgramOnDiskTest : public LauncherDiskTest {
protected:
    // The two other_key presses pass the intro screens without filling the buffer. The answer,
    // newline included by the caller, is then typed at the main menu.
    ProgramEnd run_answering(std::string_view answer, const fs::path& working_directory) {
        keyboard.press(other_key);  // leaves the picture
        keyboard.press(other_key);  // leaves the quotations page
        keyboard.type(answer);
        SystemShell shell = make_shell(working_directory);
        return run_program(console, shell);
    }
};

TEST_F(ProgramOnDiskTest, OpenModesEndWithStatusZeroAfterTheGame) {
    // Answer 2 picks the Open Nighttime mode, so the root KOV.EXE must now equal the OPENNITE
    // copy.
    const ProgramEnd end = run_answering("2\n", tree / "TREVALO");
    EXPECT_EQ(end.exit_status, ExitStatus::Success);
    EXPECT_EQ(tree.read("KOV.EXE"), tree.read("SQUADATA/BIN/OPENNITE/KOV.EXE"));
    EXPECT_TRUE(tree.exists("started.txt"));
}

TEST_F(ProgramOnDiskTest, AMissingVariantEndsWithStatusThreeAndOneLineNamingIt) {
    fs::remove(tree / "SQUADATA/BIN/OPENDAY/KOV.EXE");
    const ProgramEnd end = run_answering("1\n", tree / "TREVALO");
    EXPECT_EQ(end.exit_status, ExitStatus::Refused);
    EXPECT_NE(end.message.find("SQUADATA\\BIN\\OPENDAY\\KOV.EXE"), std::string::npos)
        << end.message;
    // This literal is exactly what the constructor wrote for the root KOV.EXE, so the refusal left
    // it untouched.
    EXPECT_EQ(tree.read("KOV.EXE"), "#!/bin/sh\necho original > started.txt\n");
}

TEST_F(ProgramOnDiskTest, TheRootAsDataDirectoryIsTheFatalPathNotFound) {
    const ProgramEnd end = run_answering("1\n", "/");
    EXPECT_EQ(end.exit_status, ExitStatus::Fatal);
    // The whole ending line is compared: error, module, address and the failed change with its
    // starting folder.
    EXPECT_EQ(end.message,
              "Path not found in module TREVALO8 at address 1100:FD4A (no folder .. from /)");
}

}  // namespace
}  // namespace trevalo
