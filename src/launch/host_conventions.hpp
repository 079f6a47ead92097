// How the systems trevalo runs on differ in finding and starting programs. The platform layer says
// which conventions hold where the program runs; the logic reads them from here, so that one code
// path serves both systems and the tests can try either on any machine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trevalo {

// What a program of the running system starts with.
enum class NativeFormat : std::uint8_t {
    ElfOrScript,         // "\x7fELF", or "#!" for a script
    PortableExecutable,  // "MZ" with a "PE\0\0" header where the DOS header points
};

struct HostConventions {
    char search_path_separator = ':';  // between the folders of PATH
    std::string_view folder_separators =
        "/";  // a program name holding one is a path, not looked up
    // Tried in turn after a name that is not found as it is (PATHEXT on Windows: ".COM", ".EXE").
    std::vector<std::string> program_extensions;
    bool needs_execute_permission = true;  // POSIX: an execute bit; Windows: any regular file
    bool backslash_escapes = true;         // in TREVALO_EMULATOR; on Windows it separates folders
    bool always_has_display = false;       // Windows: the desktop is always there
    NativeFormat native_format = NativeFormat::ElfOrScript;
    // Folders whose "DOSBox..." folders are looked in for an emulator after PATH (Windows: the
    // program folders and the system drive, where DOSBox's installers put it).
    std::vector<std::filesystem::path> emulator_install_roots;
    std::string_view emulator_advice = "install one (the Debian package dosbox)";
};

// Linux and the other POSIX systems.
HostConventions posix_host_conventions();

// Windows, from its environment: PATHEXT, ProgramFiles, ProgramFiles(x86), ProgramW6432 and
// SystemDrive (each may be missing).
HostConventions windows_host_conventions(
    const std::function<const char*(const char*)>& environment_variable);

}  // namespace trevalo
