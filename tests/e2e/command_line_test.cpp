// The two programs' command lines, run as a script would run them: standard input, output and
// error redirected, never a terminal; what each prints and the exit status it ends with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "e2e/pty_session.hpp"
#include "e2e/user_steps.hpp"
#include "support/bitmap_builder.hpp"
#include "support/temporary_tree.hpp"

namespace trevalo {
namespace {

namespace fs = std::filesystem;

// What one run left behind: the exit status read back from the status file, and the whole of
// standard output and standard error; the -1 is replaced by every run.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Wraps text in single quotes for the shell, and turns each single quote inside into '\'' (close,
// escaped quote, reopen), so that a path with blanks or quotes reaches the program as one word;
// for example it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string result = "'";
    for (const char letter : text) {
        result += letter == '\'' ? std::string("'\\''") : std::string(1, letter);
    }
    return result + "'";
}

// Runs a program with its arguments in a folder, input from /dev/null, output kept in files.
Outcome run(const testing::TemporaryTree& tree, const fs::path& folder, const std::string& program,
            const std::string& arguments) {
    // The arguments are pasted in unquoted so that the shell splits them into words, and callers
    // quote any word that must stay whole. The status is written by a separate echo after the
    // program, so the status file holds the program's exit status even when the program fails.
    const std::string script = "cd " + quoted(folder.string()) + " && " + quoted(program) + " " +
                               arguments + " </dev/null >" + quoted((tree / "out").string()) +
                               " 2>" + quoted((tree / "err").string()) + "; echo $? >" +
                               quoted((tree / "status").string());
    // The shell's own status is the last echo's, so a non-zero result here means the script itself
    // could not run or write its files, not that the program failed.
    EXPECT_EQ(std::system(script.c_str()), 0) << script;
    Outcome outcome;
    // The file holds a number and a newline, such as "2\n"; std::stoi stops at the newline and
    // gives 2, and it throws if the file holds no digits.
    outcome.status = std::stoi(tree.read("status"));
    // Each redirection truncates its file, so one tree serves many runs in turn and each read sees
    // only the latest run.
    outcome.out = tree.read("out");
    outcome.err = tree.read("err");
    return outcome;
}

TEST(CommandLineTest, HelpVersionAndWrongArgumentsOfBothPrograms) {
    struct Case {
        const char* program;
        const char* arguments;
        int status;
        const char* out;  // the start of standard output
        const char* err;  // all of standard error
    };
    // Usage mistakes end with 2 and a second line pointing to --help, while help and version end
    // with 0 and print nothing on standard error. "--vers" expects the same line as "--version".
    const Case cases[] = {
        {TREVALO_PROGRAM, "--help", 0,
         "Usage: trevalo [--help] [--version] [--check] [--restore]\n", ""},
        {TREVALO_PROGRAM, "-h", 0, "Usage: trevalo ", ""},
        {TREVALO_PROGRAM, "--version", 0, "trevalo " TREVALO_VERSION "\n", ""},
        {TREVALO_PROGRAM, "--vers", 0, "trevalo " TREVALO_VERSION "\n", ""},
        {TREVALO_PROGRAM, "--colour", 2, "",
         "trevalo: unknown option '--colour'\nTry 'trevalo --help' for more information.\n"},
        {TREVALO_PROGRAM, "KOV", 2, "",
         "trevalo: unexpected argument 'KOV'\nTry 'trevalo --help' for more information.\n"},
        {TREVALO_PROGRAM, "--check=all", 2, "",
         "trevalo: option '--check' takes no value\nTry 'trevalo --help' for more "
         "information.\n"},
        {TREVALO_PROGRAM, "--restore", 0,
         "No originals are kept here (no ORIGINAL\\MANIFEST.TXT): nothing to restore.\n", ""},
        {TREVALO_PROGRAM, "--restore --check", 2, "",
         "trevalo: --check and --restore go one at a time\nTry 'trevalo --help' for more "
         "information.\n"},
        // With no argument it is the full-screen program, which needs a terminal.
        {TREVALO_PROGRAM, "", 2, "",
         "trevalo: standard input is not a terminal; start trevalo in a terminal\n"},
        {TREVALO_VIEW_PROGRAM, "--help", 0, "Usage: trevalo-view [--help] [--version] FILE", ""},
        {TREVALO_VIEW_PROGRAM, "--version", 0, "trevalo-view " TREVALO_VERSION "\n", ""},
        {TREVALO_VIEW_PROGRAM, "", 2, "",
         "trevalo-view: no picture file given\nTry 'trevalo-view --help' for more "
         "information.\n"},
        {TREVALO_VIEW_PROGRAM, "A.BMP -o", 2, "",
         "trevalo-view: option '-o' needs a value\nTry 'trevalo-view --help' for more "
         "information.\n"},
        {TREVALO_VIEW_PROGRAM, "A.BMP B.BMP", 2, "",
         "trevalo-view: unexpected argument 'B.BMP'\nTry 'trevalo-view --help' for more "
         "information.\n"},
    };
    // One tree for every case: each run overwrites out, err and status in it.
    testing::TemporaryTree tree;
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.program) + " " + test.arguments);
        // The tree's root holds no ORIGINAL\MANIFEST.TXT, which is why --restore has nothing to do
        // here.
        const Outcome outcome = run(tree, tree.root(), test.program, test.arguments);
        EXPECT_EQ(outcome.status, test.status);
        // Only the start of standard output is compared, so the rest of a help text may change
        // without breaking the case.
        EXPECT_TRUE(outcome.out.starts_with(test.out)) << outcome.out;
        // Every output starts with an empty string, so an empty expected start needs this check to
        // demand that nothing at all was printed.
        if (std::string_view(test.out).empty()) {
            EXPECT_EQ(outcome.out, "");
        }
        EXPECT_EQ(outcome.err, test.err);
    }
}

// A PNG is written silently; a picture that gives none says why in one line and ends with 1.
TEST(CommandLineTest, ThePictureToolWritesAPngOrSaysWhyNot) {
    testing::TemporaryTree tree;
    // tree.write takes a string, so the builder's bytes are copied into one unchanged.
    const auto write_bytes = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        tree.write(name, std::string(bytes.begin(), bytes.end()));
    };
    // A two-by-one picture at 8 bits per pixel with a 256-entry table; its one row is the bytes 1
    // and 2 padded with two zeros to four bytes, the row length BMP requires.
    write_bytes("intro.bmp", testing::BitmapBuilder()
                                 .file_header()
                                 .windows_header(2, 1, 8)
                                 .ramp_table(256)
                                 .bytes({1, 2, 0, 0})
                                 .build());
    // Two by two at 16 bits per pixel is two rows of four bytes, hence the eight zero bytes; the
    // viewer refuses this depth.
    write_bytes(
        "deep.bmp",
        testing::BitmapBuilder().file_header().windows_header(2, 2, 16).repeat(0, 8).build());
    // The fourth header argument picks a compression; this one's label, "Run Length - 8 Bits", is
    // what the refusal below names.
    write_bytes(
        "rle.bmp",
        testing::BitmapBuilder().file_header().windows_header(2, 2, 16, 1).repeat(0, 8).build());
    // A compression with no label, so the refusal below names only the depth.
    write_bytes(
        "fields.bmp",
        testing::BitmapBuilder().file_header().windows_header(1, 1, 32, 3).repeat(0, 16).build());
    const std::string view = TREVALO_VIEW_PROGRAM;

    // The name is found without regard to letter case, as trevalo finds INTRO.BMP.
    Outcome outcome = run(tree, tree.root(), view, "INTRO.BMP -o intro.png");
    EXPECT_EQ(outcome.status, exit_code(ExitStatus::Success));
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");
    // Every PNG file begins with the byte 0x89, the letters PNG, and a carriage return and line
    // feed.
    EXPECT_TRUE(tree.read("intro.png").starts_with("\x89PNG\r\n"));

    struct Refusal {
        const char* arguments;
        const char* err;
    };
    // The last case gives nullptr because its reason is not fixed here; for it only the prefix
    // naming the output path is checked.
    const Refusal refusals[] = {
        {"deep.bmp -o deep.png",
         "trevalo-view: deep.bmp: a depth the viewer does not draw (16 bits per pixel), "
         "compression \"None\"; no PNG written\n"},
        {"rle.bmp -o rle.png",
         "trevalo-view: rle.bmp: a depth the viewer does not draw (16 bits per pixel), "
         "compression \"Run Length - 8 Bits\"; no PNG written\n"},
        // A compression without a label: none to name.
        {"fields.bmp -o fields.png",
         "trevalo-view: fields.bmp: a depth the viewer does not draw (32 bits per pixel); no PNG "
         "written\n"},
        {"missing.bmp -o missing.png", "trevalo-view: missing.bmp: no such file; no PNG written\n"},
        {"intro.bmp -o no-such-folder/intro.png", nullptr},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.arguments);
        outcome = run(tree, tree.root(), view, refusal.arguments);
        // Every refusal ends with the failure status and prints nothing on standard output.
        EXPECT_EQ(outcome.status, exit_code(ExitStatus::Failure));
        EXPECT_EQ(outcome.out, "");
        if (refusal.err != nullptr) {
            EXPECT_EQ(outcome.err, refusal.err);
        } else {
            EXPECT_TRUE(outcome.err.starts_with("trevalo-view: no-such-folder/intro.png: "))
                << outcome.err;
        }
    }
    // The sorted names show that no refusal left a PNG, not even a partial one; out, err and
    // status are the run helper's own files.
    EXPECT_EQ(tree.names(), (std::vector<std::string>{"deep.bmp", "err", "fields.bmp", "intro.bmp",
                                                      "intro.png", "out", "rle.bmp", "status"}));
}

// The check as a user runs it: in the data directory, a line per item, the summary, the status.
TEST(CommandLineTest, TheCheckSaysAllIsWellInTheDemoAndNamesAFault) {
    testing::TemporaryTree tree;
    const fs::path game = tree / "game";
    const std::string make_demo = std::string(TREVALO_DEMO_DIR) + "/make-demo.sh";
    // make-demo.sh lays out the demo game; ASSERT stops the test here, since nothing after it
    // means anything on a half-made tree.
    ASSERT_EQ(std::system((quoted(make_demo) + " " + quoted(game.string())).c_str()), 0);

    // The check runs in the data directory, game/TREVALO, as a user runs it.
    Outcome outcome = run(tree, game / "TREVALO", TREVALO_PROGRAM, "--check");
    EXPECT_EQ(outcome.status, exit_code(ExitStatus::Success));
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(outcome.out.starts_with("ok       data directory: ")) << outcome.out;
    // The demo's 39 items are all ok, and the last two lines are the originals' item and the
    // summary.
    EXPECT_TRUE(
        outcome.out.ends_with("\nok       ORIGINAL\\: 0 originals of the game and data directories "
                              "kept; trevalo --restore "
                              "puts them back\n39 items: 39 ok, 0 warnings, 0 faults; the "
                              "installation is ready to run\n"))
        << outcome.out;

    // Removing one launch binary turns exactly one item into a fault, which changes both the
    // summary and the exit status.
    fs::remove(game / "SQUADATA" / "BIN" / "SQDDAY" / "KOV.EXE");
    outcome = run(tree, game / "TREVALO", TREVALO_PROGRAM, "--check");
    EXPECT_EQ(outcome.status, exit_code(ExitStatus::Refused));
    EXPECT_NE(outcome.out.find("\nfault    SQUADATA\\BIN\\SQDDAY\\KOV.EXE: missing: the squadron "
                               "daytime launch will be refused; copy it from the add-on's disk\n"),
              std::string::npos)
        << outcome.out;
    EXPECT_TRUE(outcome.out.ends_with(" 1 fault; mend the faults before a run\n")) << outcome.out;
}

// What a plain user may not read is a fault (a folder, a file to copy) or a warning (the intro);
// run as root, the check is run as nobody, for root reads everything.
TEST(CommandLineTest, TheCheckNamesWhatAPlainUserMayNotRead) {
    testing::TemporaryTree tree;
    const fs::path game = tree / "game";
    const std::string make_demo = std::string(TREVALO_DEMO_DIR) + "/make-demo.sh";
    ASSERT_EQ(std::system((quoted(make_demo) + " " + quoted(game.string())).c_str()), 0);
    // A folder, a file inside a squadron folder and the intro are made unreadable, and three of
    // the 39 items stop being ok, as the expected summary counts.
    for (const char* relative :
         {"TREVALO/sqn/19Sqn", "TREVALO/sqn/JG52/JG52.PIC", "TREVALO/INTRO.BMP"}) {
        fs::permissions(game / relative, fs::perms::none);
    }
    // As root (user id 0) the wrapper drops to nobody and nogroup with setpriv, because root would
    // read the files anyway; otherwise it starts the program directly. exec keeps the program's
    // exit status as the script's.
    const fs::path script = tree.write(
        "as-plain-user.sh",
        "#!/bin/sh\nif [ \"$(id -u)\" = 0 ]; then\n"
        "  exec setpriv --reuid=nobody --regid=nogroup --clear-groups \"$@\"\nfi\nexec \"$@\"\n");
    // The script is started by name, so it needs its execute bits.
    fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);

    // The program's path is quoted into one word so that the wrapper's "$@" passes it on whole,
    // followed by --check.
    const Outcome outcome =
        run(tree, game / "TREVALO", script.string(), quoted(TREVALO_PROGRAM) + " --check");
    // Readable again, so that the temporary tree can be removed without root's rights.
    fs::permissions(game / "TREVALO/sqn/19Sqn", fs::perms::owner_all);
    EXPECT_EQ(outcome.status, exit_code(ExitStatus::Refused)) << outcome.err;
    std::string not_ok;
    std::istringstream lines(outcome.out);
    for (std::string line; std::getline(lines, line);) {
        // Lines starting "ok " are dropped, which keeps the warning, the faults and the summary
        // line, since the summary starts with "39 items".
        if (!line.starts_with("ok ")) {
            not_ok += line + "\n";
        }
    }
    // 36 ok is 39 items less the three made unreadable; the intro counts as a warning and the
    // other two as faults.
    EXPECT_EQ(not_ok,
              "warning  INTRO.BMP: cannot be read: the intro shows a blank screen; chmod a+r " +
                  (game / "TREVALO/INTRO.BMP").string() +
                  "\n"
                  "fault    squadron 19 (sqn\\19Sqn): the folder cannot be read, so its copy lines "
                  "would find nothing: make it readable (chmod a+rx)\n"
                  "fault    squadron JG52 (sqn\\JG52): cannot read JG52.PIC: the set-up would stop "
                  "with an error; make them readable (chmod a+r)\n"
                  "39 items: 36 ok, 1 warning, 2 faults; mend the faults before a run\n");
}

// In a terminal, an option prints its text and leaves the terminal alone: no mode changed, no
// control sequence sent, whatever the option.
TEST(CommandLineTest, OptionsInATerminalNeverTouchItsModes) {
    testing::TemporaryTree tree;
    const fs::path game = tree / "game";
    const std::string make_demo = std::string(TREVALO_DEMO_DIR) + "/make-demo.sh";
    // The lay-out script's output is thrown away; only its status matters here.
    ASSERT_EQ(
        std::system((quoted(make_demo) + " " + quoted(game.string()) + " >/dev/null").c_str()), 0);
    for (const char* option : {"--help", "--version", "--check", "--wrong"}) {
        SCOPED_TRACE(option);
        // The session starts a program without arguments: a script adds the option.
        const fs::path script = tree.write(
            "with-option.sh", "#!/bin/sh\nexec " + quoted(TREVALO_PROGRAM) + " " + option + "\n");
        // The execute bit is added to whatever rights tree.write gave the file.
        fs::permissions(script, fs::perms::owner_exec, fs::perm_options::add);
        testing::SessionOptions settings;
        // The data directory is needed so that --check finds the demo's files.
        settings.working_directory = game / "TREVALO";
        testing::PtySession session(script, settings);
        ASSERT_TRUE(session.started());
        const std::optional<testing::ProcessEnd> status = session.wait_for_exit();
        ASSERT_TRUE(status.has_value());
        // Only the wrong option expects the usage status; the rest, --check on the intact demo
        // included, expect success.
        EXPECT_TRUE(status->ended_with(std::string_view(option) == "--wrong" ? ExitStatus::Usage
                                                                             : ExitStatus::Success))
            << describe(*status);
        // No escape byte (0x1b) in the output means no control sequence reached the terminal.
        EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << session.output();
        // Every option prints something, so an empty output would mean the program never ran.
        EXPECT_FALSE(session.output().empty());
        testing::expect_settings_given_back(session);
    }
}

// The demo's lay-out script resets a folder it laid out, and refuses any other that is not empty:
// a mistyped path must never wipe a real game directory.
TEST(CommandLineTest, TheDemoScriptResetsItsOwnFolderAndRefusesAnyOther) {
    testing::TemporaryTree tree;
    const std::string make_demo = std::string(TREVALO_DEMO_DIR) + "/make-demo.sh";
    // "real" is not empty and was not laid out by the script, so it stands in for a game directory
    // the script must refuse.
    tree.write("real/KOV.EXE", "the real game");
    tree.write("real/TREVALO/19.txt", "set up");
    tree.make_folder("empty");
    tree.write("afile", "not a folder");

    struct Case {
        const char* folder;
        int status;
        const char* err;
    };
    // The empty folder name is still passed as an empty quoted word, and the script answers with
    // its usage line and status 2.
    const Case cases[] = {
        {"real", 1,
         "make-demo.sh: real is not empty and was not laid out by make-demo.sh; choose a new or "
         "empty folder\n"},
        {"afile", 1, "make-demo.sh: afile is not a folder\n"},
        {"", 2, "usage: make-demo.sh [--dos] GAME_DIRECTORY\n"},
        {"empty", 0, ""},
        {"new/game", 0, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.folder);
        const Outcome outcome = run(tree, tree.root(), make_demo, quoted(test.folder));
        EXPECT_EQ(outcome.status, test.status);
        EXPECT_EQ(outcome.err, test.err);
    }
    // The refused targets keep their contents byte for byte.
    EXPECT_EQ(tree.read("real/KOV.EXE"), "the real game");
    EXPECT_EQ(tree.read("real/TREVALO/19.txt"), "set up");
    EXPECT_EQ(tree.read("afile"), "not a folder");
    // An empty folder is accepted and laid out in full.
    EXPECT_TRUE(tree.exists("empty/TREVALO/INTRO.BMP"));

    // A run's leftovers go, a changed file is the demo's again, the stand-ins stay runnable.
    tree.write("new/game/TREVALO/19SQNM1.SQM", "active mission");
    tree.write("new/game/KOV.EXE", "overwritten");
    fs::permissions(tree / "new/game/SQUADATA/BIN/SQDDAY/KOV.EXE", fs::perms::owner_exec,
                    fs::perm_options::remove);
    // A second run on the script's own folder is allowed, and resets it.
    const Outcome again = run(tree, tree.root(), make_demo, "new/game");
    EXPECT_EQ(again.status, exit_code(ExitStatus::Success));
    EXPECT_FALSE(tree.exists("new/game/TREVALO/19SQNM1.SQM"));
    EXPECT_EQ(tree.read("new/game/KOV.EXE"),
              testing::TemporaryTree::read_file(fs::path(TREVALO_DEMO_DIR) / "game/KOV.EXE"));
    // The execute bit removed above is back.
    EXPECT_NE(fs::status(tree / "new/game/SQUADATA/BIN/SQDDAY/KOV.EXE").permissions() &
                  fs::perms::owner_exec,
              fs::perms::none);
}

}  // namespace
}  // namespace trevalo
