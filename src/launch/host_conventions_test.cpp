// Windows's conventions from its environment: PATHEXT and the folders DOSBox installs under.
#include "launch/host_conventions.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace trevalo {
namespace {

namespace fs = std::filesystem;
using Environment = std::map<std::string, std::string>;

// The map stands in for the process environment: an absent name gives nullptr, and the returned
// c_str pointers stay valid while the map lives.
HostConventions windows_with(const Environment& environment) {
    return windows_host_conventions([&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
}

TEST(HostConventionsTest, WindowsReadsItsExtensionsAndInstallFoldersFromTheEnvironment) {
    struct Case {
        Environment environment;
        std::vector<std::string> extensions;
        std::vector<fs::path> roots;
    };
    // The cases cover a bare environment that gives the default extensions and no roots, a PATHEXT
    // whose empty, dotless and lone-dot entries are dropped, and an empty PATHEXT that falls back
    // to the default list. The last case is a full 64-bit environment whose duplicate program
    // folder appears once, with the system drive root last.
    const Case cases[] = {
        {{}, {".COM", ".EXE", ".BAT", ".CMD"}, {}},
        {{{"PATHEXT", ".exe;;.Py;bad;."}}, {".exe", ".Py"}, {}},
        {{{"PATHEXT", ""}}, {".COM", ".EXE", ".BAT", ".CMD"}, {}},
        // 64-bit Windows names its program folder twice; 32-bit installers use the (x86) one.
        {{{"ProgramFiles", "C:\\Program Files"},
          {"ProgramW6432", "C:\\Program Files"},
          {"ProgramFiles(x86)", "C:\\Program Files (x86)"},
          {"SystemDrive", "C:"}},
         {".COM", ".EXE", ".BAT", ".CMD"},
         {"C:\\Program Files", "C:\\Program Files (x86)", "C:\\"}},
    };
    // The separator, permission, display and format settings do not depend on the environment, so
    // every case checks them.
    for (const Case& test : cases) {
        const HostConventions host = windows_with(test.environment);
        EXPECT_EQ(host.program_extensions, test.extensions);
        EXPECT_EQ(host.emulator_install_roots, test.roots);
        EXPECT_EQ(host.search_path_separator, ';');
        EXPECT_FALSE(host.needs_execute_permission);
        EXPECT_TRUE(host.always_has_display);
        EXPECT_EQ(host.native_format, NativeFormat::PortableExecutable);
    }
}

// POSIX conventions are the HostConventions defaults: ':' between PATH folders, no extensions and
// no install roots.
TEST(HostConventionsTest, PosixSystemsLookAlongPathOnlyWithExecuteBits) {
    const HostConventions host = posix_host_conventions();
    EXPECT_EQ(host.search_path_separator, ':');
    EXPECT_TRUE(host.program_extensions.empty());
    EXPECT_TRUE(host.emulator_install_roots.empty());
    EXPECT_TRUE(host.needs_execute_permission);
    EXPECT_TRUE(host.backslash_escapes);
    EXPECT_FALSE(host.always_has_display);
    EXPECT_EQ(host.native_format, NativeFormat::ElfOrScript);
}

}  // namespace
}  // namespace trevalo
