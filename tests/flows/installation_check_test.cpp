// The installation check on a copy of the demo campaign: all is well there, each broken copy has
// its fault (or warning) named on the right item, and the check never changes a file.
#include "app/installation_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/bitmap_builder.hpp"
#include "support/temporary_tree.hpp"
#include "support/test_host.hpp"

namespace trevalo {
namespace {

namespace fs = std::filesystem;

// The first bytes of a DOS executable, its NUL included.
constexpr std::string_view dos_program{"MZ\x90\x00", 4};

constexpr std::uintmax_t plenty_of_bytes = 1ULL << 30;

// Path, size and time of every entry below a folder: what a read-only check must leave alone.
std::vector<std::string> snapshot(const fs::path& root) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string line = entry.path().lexically_relative(root).string();
        if (entry.is_regular_file()) {
            line += " " + std::to_string(entry.file_size()) + " " +
                    std::to_string(entry.last_write_time().time_since_epoch().count());
        }
        entries.push_back(line);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The demo campaign as a user lays it out, in a temporary game directory.
struct DemoCopy {
    DemoCopy() {
        fs::copy(fs::path(TREVALO_SOURCE_DIR) / "demo" / "game", tree.root(),
                 fs::copy_options::recursive);
        // A checkout may lose the stand-ins' execute bits; make-demo.sh sets them the same way.
        for (const auto& entry : fs::recursive_directory_iterator(tree / "SQUADATA")) {
            if (entry.is_regular_file()) {
                fs::permissions(entry.path(), fs::perms::owner_exec, fs::perm_options::add);
            }
        }
        fs::permissions(tree / "KOV.EXE", fs::perms::owner_exec, fs::perm_options::add);
    }

    std::vector<CheckItem> check() const {
        return check_installation(tree / "TREVALO", environment);
    }

    // Breakages are undone rather than the demo copied afresh for each: moving a file aside and
    // back is far cheaper than laying out hundreds of files again.
    void set_aside(const std::string& relative) {
        const fs::path place = aside.root() / std::to_string(undo_steps.size());
        if (fs::exists(tree / relative)) {
            fs::rename(tree / relative, place);
        }
        undo_steps.push_back([this, relative, place] {
            fs::remove_all(tree / relative);
            if (fs::exists(place)) {
                fs::rename(place, tree / relative);
            }
        });
    }
    // Writes a file in place of the demo's, with no execute permission, until undo().
    void replace(const std::string& relative, std::string_view content) {
        set_aside(relative);
        tree.write(relative, content);
    }
    void undo() {
        for (auto step = undo_steps.rbegin(); step != undo_steps.rend(); ++step) {
            (*step)();
        }
        undo_steps.clear();
        environment = CheckEnvironment{};
        environment.available_bytes = plenty_of_bytes;
    }

    testing::TemporaryTree tree;
    testing::TemporaryTree aside;
    std::vector<std::function<void()>> undo_steps;
    CheckEnvironment environment{.comspec = std::nullopt,
                                 .emulator = std::nullopt,
                                 .emulator_problem = {},
                                 .available_bytes = plenty_of_bytes,
                                 .host = posix_host_conventions()};
};

// Whether files here keep execute bits of their own (Windows's file systems have none: a program's
// name says it is one).
bool keeps_execute_bits(const testing::TemporaryTree& folder) {
    const fs::path probe = folder.write("PROBE.EXE", "");
    fs::permissions(probe, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::remove);
    const bool kept = (fs::status(probe).permissions() & fs::perms::owner_exec) == fs::perms::none;
    fs::remove(probe);
    return kept;
}

std::string lines_of(const std::vector<CheckItem>& items) {
    std::string text;
    for (const CheckItem& item : items) {
        text += check_line(item) + "\n";
    }
    return text;
}

TEST(InstallationCheckTest, TheDemoCampaignIsAllWellAndTheCheckChangesNothing) {
    const DemoCopy demo;
    const std::vector<std::string> before = snapshot(demo.tree.root());
    const std::vector<CheckItem> items = demo.check();
    for (const CheckItem& item : items) {
        EXPECT_EQ(item.mark, CheckMark::Ok) << check_line(item);
    }
    EXPECT_EQ(check_exit_status(items), ExitStatus::Success);
    // The game directory, its four variants, the intro, ten shared folders, twenty squadrons and
    // the free space: each named once.
    const std::string text = lines_of(items);
    for (const char* subject :
         {"game directory", R"(SQUADATA\BIN\SQDNITE\KOV.EXE)", "INTRO.BMP", R"(type\bomber)",
          R"(phase\26may)", R"(squadron 19 (sqn\19Sqn))", R"(squadron II8 (sqn\gc8ii))",
          R"(squadron STG2 (sqn\STG2))", "free space"}) {
        EXPECT_NE(text.find(std::string(subject) + ": "), std::string::npos) << subject;
    }
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 38) << text;
    EXPECT_EQ(check_summary(items),
              "38 items: 38 ok, 0 warnings, 0 faults; the installation is ready to run");
    EXPECT_EQ(snapshot(demo.tree.root()), before);
}

// Started in the wrong folder, the check says so on its first line, and names the missing variants.
TEST(InstallationCheckTest, AFolderWithoutTheAddOnIsNamedAsPossiblyTheWrongOne) {
    testing::TemporaryTree tree;
    tree.make_folder("game/TREVALO");
    const std::vector<CheckItem> items =
        check_installation(tree / "game/TREVALO", {.comspec = std::nullopt,
                                                   .emulator = std::nullopt,
                                                   .emulator_problem = {},
                                                   .available_bytes = plenty_of_bytes,
                                                   .host = posix_host_conventions()});
    ASSERT_EQ(items.size(), 38U);
    EXPECT_EQ(check_line(items.front()),
              "warning  data directory: " + (tree / "game/TREVALO").string() +
                  " holds none of the add-on's folders: is it the "
                  "data directory?");
    EXPECT_EQ(check_summary(items),
              "38 items: 1 ok, 33 warnings, 4 faults; mend the faults before a run");
    EXPECT_EQ(check_exit_status(items), ExitStatus::Refused);
}

// Each breakage and the one item that names it; every other item stays ok.
TEST(InstallationCheckTest, EachBreakageIsNamedOnItsOwnItemAndNothingIsChanged) {
    struct Breakage {
        const char* name;
        std::function<void(DemoCopy&)> apply;
        const char* subject;
        CheckMark mark;
        const char* finding;              // a part of the item's finding
        bool needs_execute_bits = false;  // Windows's files have none: any file there may be run
    };
    const auto remove = [](const char* relative) {
        return [relative](DemoCopy& test) { test.set_aside(relative); };
    };
    const auto write = [](const char* relative, std::string_view content) {
        return [relative, content = std::string(content)](DemoCopy& test) {
            test.replace(relative, content);
        };
    };
    const std::string windows_program = testing::windows_program_bytes();
    const std::string sixteen_bit_picture = [] {
        const std::vector<std::uint8_t> bytes =
            testing::BitmapBuilder().file_header().windows_header(2, 2, 16).repeat(0, 8).build();
        return std::string(bytes.begin(), bytes.end());
    }();
    const Breakage breakages[] = {
        {"variant missing", remove("SQUADATA/BIN/SQDNITE/KOV.EXE"),
         R"(SQUADATA\BIN\SQDNITE\KOV.EXE)", CheckMark::Fault,
         "missing: the squadron night-time launch will be refused"},
        {"variant folder missing", remove("SQUADATA/BIN/OPENDAY"),
         R"(SQUADATA\BIN\OPENDAY\KOV.EXE)", CheckMark::Fault, "missing: the open daytime launch"},
        // A file written here has no execute permission.
        {"variant not runnable", write("SQUADATA/BIN/SQDDAY/KOV.EXE", "#!/bin/sh\n"),
         R"(SQUADATA\BIN\SQDDAY\KOV.EXE)", CheckMark::Fault, "may not be run: chmod +x", true},
        {"DOS variant, no emulator", write("SQUADATA/BIN/OPENNITE/KOV.EXE", dos_program),
         R"(SQUADATA\BIN\OPENNITE\KOV.EXE)", CheckMark::Fault, "no DOS emulator"},
        // The launch's own look-up said why there is no emulator: the check says the same.
        {"DOS variant, no display",
         [](DemoCopy& test) {
             test.replace("SQUADATA/BIN/OPENNITE/KOV.EXE", dos_program);
             test.environment.emulator_problem =
                 "it is a DOS program, and dosbox needs a graphical display to show it";
         },
         R"(SQUADATA\BIN\OPENNITE\KOV.EXE)", CheckMark::Fault,
         "it is a DOS program, and dosbox needs a graphical display"},
        {"DOS variant, an emulator",
         [](DemoCopy& test) {
             test.replace("SQUADATA/BIN/OPENNITE/KOV.EXE", dos_program);
             test.environment.emulator = "/usr/games/dosbox";
         },
         R"(SQUADATA\BIN\OPENNITE\KOV.EXE)", CheckMark::Ok,
         "DOS program, started in /usr/games/dosbox"},
        {"DOS variant, COMSPEC",
         [](DemoCopy& test) {
             test.replace("SQUADATA/BIN/OPENNITE/KOV.EXE", dos_program);
             test.environment.comspec = (test.tree / "RUN.EXE").string();
             test.replace("RUN.EXE", "#!/bin/sh\n");
             fs::permissions(test.tree / "RUN.EXE", fs::perms::owner_exec, fs::perm_options::add);
         },
         R"(SQUADATA\BIN\OPENNITE\KOV.EXE)", CheckMark::Ok, "RUN.EXE)"},
        {"COMSPEC names no program",
         [](DemoCopy& test) { test.environment.comspec = (test.tree / "command.com").string(); },
         "COMSPEC", CheckMark::Fault, "command.com is not a program that may be run"},
        {"variant empty", write("SQUADATA/BIN/OPENNITE/KOV.EXE", ""),
         R"(SQUADATA\BIN\OPENNITE\KOV.EXE)", CheckMark::Warning, "neither a DOS program"},
        // A DOS program needs no "MZ": an image of a ".COM" program under the game's name runs.
        {"DOS variant without a header, an emulator",
         [](DemoCopy& test) {
             test.replace("SQUADATA/BIN/OPENNITE/KOV.EXE", "\xb4\x09\xba\x0d");
             test.environment.emulator = "/usr/games/dosbox";
         },
         R"(SQUADATA\BIN\OPENNITE\KOV.EXE)", CheckMark::Ok,
         "DOS program, started in /usr/games/dosbox"},
        // Windows's programs are "PE" images; on a POSIX system one named KOV.EXE is for DOS.
        {"Windows program on Windows",
         [windows_program](DemoCopy& test) {
             test.replace("SQUADATA/BIN/OPENNITE/KOV.EXE", windows_program);
             test.environment.host = windows_host_conventions([](const char*) { return nullptr; });
             // The demo's other stand-ins, scripts, are no programs of Windows's own.
             test.environment.emulator = "dosbox.exe";
         },
         R"(SQUADATA\BIN\OPENNITE\KOV.EXE)", CheckMark::Ok, "a program of this system"},
        {"Windows program elsewhere",
         [windows_program](DemoCopy& test) {
             test.replace("SQUADATA/BIN/OPENNITE/KOV.EXE", windows_program);
         },
         R"(SQUADATA\BIN\OPENNITE\KOV.EXE)", CheckMark::Fault, "no DOS emulator"},
        {"not enough room", [](DemoCopy& test) { test.environment.available_bytes = 100; },
         "free space", CheckMark::Fault, "1 KiB free, the largest set-up copies 3 KiB"},
        {"game's KOV.EXE missing", remove("KOV.EXE"), "game directory", CheckMark::Warning,
         "no KOV.EXE yet"},
        {"intro missing", remove("TREVALO/INTRO.BMP"), "INTRO.BMP", CheckMark::Warning,
         "missing: the intro shows a blank screen"},
        {"intro of a depth not drawn", write("TREVALO/INTRO.BMP", sixteen_bit_picture), "INTRO.BMP",
         CheckMark::Warning, "a depth the viewer does not draw, compression \"None\""},
        {"type folder missing", remove("TREVALO/type/bomber"), R"(type\bomber)", CheckMark::Warning,
         "folder missing"},
        {"phase folder empty", remove("TREVALO/phase/29may/PHASE.DAT"), R"(phase\29may)",
         CheckMark::Warning, "no file matches *.*"},
        {"squadron folder missing", remove("TREVALO/sqn/825Sqn"), R"(squadron 825 (sqn\825Sqn))",
         CheckMark::Warning, "folder missing"},
        {"no pictures", remove("TREVALO/sqn/JG52/JG52.PIC"), R"(squadron JG52 (sqn\JG52))",
         CheckMark::Warning, "no file matches *.pic (9 files for the others)"},
        {"no marker", remove("TREVALO/sqn/gc8ii/GC8ii.txt"), R"(squadron II8 (sqn\gc8ii))",
         CheckMark::Warning, "no marker GC8ii.txt, so it is set up afresh every time"},
        // The marker probe of a run deletes an empty marker; the check only reads it.
        {"empty marker", write("TREVALO/sqn/19Sqn/19.txt", ""), R"(squadron 19 (sqn\19Sqn))",
         CheckMark::Warning, "marker 19.txt is empty"},
    };
    DemoCopy demo;
    const bool execute_bits_kept = keeps_execute_bits(demo.aside);
    for (const Breakage& breakage : breakages) {
        SCOPED_TRACE(breakage.name);
        if (breakage.needs_execute_bits && !execute_bits_kept) {
            continue;
        }
        breakage.apply(demo);
        const std::vector<std::string> before = snapshot(demo.tree.root());
        const std::vector<CheckItem> items = demo.check();
        int named = 0;
        for (const CheckItem& item : items) {
            if (item.subject == breakage.subject) {
                ++named;
                EXPECT_EQ(item.mark, breakage.mark) << check_line(item);
                EXPECT_NE(item.finding.find(breakage.finding), std::string::npos)
                    << check_line(item);
            } else {
                EXPECT_EQ(item.mark, CheckMark::Ok) << check_line(item);
            }
        }
        EXPECT_EQ(named, 1);
        EXPECT_EQ(check_exit_status(items),
                  breakage.mark == CheckMark::Fault ? ExitStatus::Refused : ExitStatus::Success);
        EXPECT_EQ(snapshot(demo.tree.root()), before);
        demo.undo();
    }
    // Each case was undone: what one left behind would have shown in the next.
    const std::vector<CheckItem> items = demo.check();
    EXPECT_EQ(check_summary(items),
              "38 items: 38 ok, 0 warnings, 0 faults; the installation is ready to run")
        << lines_of(items);
}

}  // namespace
}  // namespace trevalo
