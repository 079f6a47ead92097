// The look-up of programs along PATH, with a POSIX system's conventions and with Windows's.
#include "launch/search_path.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/temporary_tree.hpp"

namespace trevalo {
namespace {

namespace fs = std::filesystem;

TEST(SearchPathTest, APosixProgramIsFoundInTheFirstFolderWhereItMayBeRun) {
    testing::TemporaryTree tree;
    // The same script sits in three folders. Only b's and c's copies get an execute bit, while a's
    // loses all of them.
    const fs::path plain = tree.write("a/dosbox", "#!/bin/sh\n");
    const fs::path runnable = tree.write("b/dosbox", "#!/bin/sh\n");
    const fs::path later = tree.write("c/dosbox", "#!/bin/sh\n");
    fs::permissions(runnable, fs::perms::owner_exec, fs::perm_options::add);
    fs::permissions(later, fs::perms::owner_exec, fs::perm_options::add);
    fs::permissions(plain, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::remove);
    // On a file system that cannot hold or clear the bits, the expectations below would not hold.
    if ((fs::status(plain).permissions() & fs::perms::owner_exec) != fs::perms::none ||
        (fs::status(runnable).permissions() & fs::perms::owner_exec) == fs::perms::none) {
        GTEST_SKIP() << "this file system keeps no execute bits";
    }
    const HostConventions posix = posix_host_conventions();
    const auto find = [&](std::string_view name, const std::string& search_path) {
        return find_on_search_path(
            name, search_path, posix, EmptyEntry::WorkingFolder,
            [&](const fs::path& file) { return is_program_file(file, posix); });
    };
    const std::string a = (tree / "a").string();
    const std::string b = (tree / "b").string();
    const std::string c = (tree / "c").string();

    // The copy in a comes first along the path but cannot be run, so the one in b is found.
    EXPECT_EQ(find("dosbox", a + ":" + b + ":" + c), runnable);
    // Order decides: c precedes b here, so c's copy wins.
    EXPECT_EQ(find("dosbox", c + ":" + b), later);
    EXPECT_EQ(find("dosbox", a), std::nullopt);
    EXPECT_EQ(find("dosemu", a + ":" + b), std::nullopt);
    EXPECT_EQ(find("", b), std::nullopt);
    // A name with a slash is a path: never looked up.
    EXPECT_EQ(find(runnable.string(), b), std::nullopt);
    // A folder is not a program, even with its execute bits.
    EXPECT_EQ(find("b", tree.root().string()), std::nullopt);
    EXPECT_TRUE(is_program_file(runnable, posix));
    EXPECT_FALSE(is_program_file(plain, posix));
    // Windows conventions need no execute bit, so the same file counts as a program. The empty
    // environment answers null for every variable.
    EXPECT_TRUE(
        is_program_file(plain, windows_host_conventions([](const char*) { return nullptr; })));
}

// The separators, empty entries and extensions of each system, on invented folders.
TEST(SearchPathTest, EachSystemSplitsItsSearchPathAndTriesItsExtensions) {
    const HostConventions posix = posix_host_conventions();
    // Only PATHEXT is answered. Its list holds an empty item and an item without a leading dot.
    const HostConventions windows = windows_host_conventions([](const char* name) -> const char* {
        return std::string_view(name) == "PATHEXT" ? ".COM;.EXE;;BAT;.CMD" : nullptr;
    });
    // Each case names the files that "exist" as a set of generic path strings, so nothing touches
    // the disk.
    struct Case {
        const HostConventions* host;
        std::string_view name;
        std::string_view search_path;
        EmptyEntry empty_entry;
        std::set<std::string> programs;
        std::string found;  // empty: nothing
    };
    // The first two cases differ only in how the empty entry between "::" is read. The POSIX host
    // does not split on ';' and does not find a ".EXE" file. The Windows cases expect ".COM"
    // before ".EXE", as PATHEXT orders them, and a name already ending in ".exe" to be found as
    // given. They also expect "dosboxBAT" and the names "C:\DOSBox\dosbox" and "c:dosbox" to find
    // nothing.
    const Case cases[] = {
        {&posix,
         "dosbox",
         "/opt/bin::/usr/games",
         EmptyEntry::WorkingFolder,
         {"work/dosbox", "/usr/games/dosbox"},
         "work/dosbox"},
        {&posix,
         "dosbox",
         "/opt/bin::/usr/games",
         EmptyEntry::Skipped,
         {"work/dosbox", "/usr/games/dosbox"},
         "/usr/games/dosbox"},
        {&posix,
         "dosbox",
         "/opt/bin;/usr/games",
         EmptyEntry::Skipped,
         {"/usr/games/dosbox"},
         ""},  // one folder named "/opt/bin;/usr/games"
        {&posix, "dosbox", "/usr/games", EmptyEntry::Skipped, {"/usr/games/dosbox.EXE"}, ""},
        {&windows,
         "dosbox",
         "C:/Games;D:/DOSBox",
         EmptyEntry::Skipped,
         {"D:/DOSBox/dosbox.EXE", "D:/DOSBox/dosbox.COM"},
         "D:/DOSBox/dosbox.COM"},  // PATHEXT's order
        {&windows,
         "dosbox.exe",
         "C:/Games;D:/DOSBox",
         EmptyEntry::Skipped,
         {"D:/DOSBox/dosbox.exe"},
         "D:/DOSBox/dosbox.exe"},
        {&windows, "dosbox", "D:/DOSBox", EmptyEntry::Skipped, {"D:/DOSBox/dosboxBAT"}, ""},
        {&windows,
         "dosbox",
         "D:/DOSBox",
         EmptyEntry::Skipped,
         {"D:/DOSBox/dosbox.CMD"},
         "D:/DOSBox/dosbox.CMD"},
        {&windows,
         "C:\\DOSBox\\dosbox",
         "C:/DOSBox",
         EmptyEntry::Skipped,
         {"C:/DOSBox/C:\\DOSBox\\dosbox"},
         ""},  // a path is not looked up
        {&windows, "c:dosbox", "C:/DOSBox", EmptyEntry::Skipped, {"C:/DOSBox/c:dosbox"}, ""},
    };
    for (const Case& test : cases) {
        // Only POSIX cases get "work" as the working folder, so a found empty entry shows up as
        // "work/dosbox".
        const auto found = find_on_search_path(
            test.name, test.search_path, *test.host, test.empty_entry,
            [&](const fs::path& file) { return test.programs.contains(file.generic_string()); },
            // Windows's folders here are no absolute paths to this machine: keep them as given.
            test.host == &posix ? fs::path("work") : fs::path());
        // Nothing found turns into an empty path, whose string is the empty `found` these cases
        // expect.
        EXPECT_EQ(found.value_or(fs::path()).generic_string(), test.found)
            << test.name << " along " << test.search_path;
    }
}

}  // namespace
}  // namespace trevalo
