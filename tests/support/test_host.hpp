// The conventions of the system the tests run on, for tests that find and start real files: the
// program's own choice comes from the platform layer, which the logic's tests leave out.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "launch/host_conventions.hpp"

namespace trevalo::testing {

inline bool running_on_windows() {
    return std::filesystem::path::preferred_separator == '\\';
}

// Windows's with its default PATHEXT, or a POSIX system's.
inline HostConventions test_host_conventions() {
    return running_on_windows() ? windows_host_conventions([](const char*) { return nullptr; })
                                : posix_host_conventions();
}

// A program's file name as the system finds it along PATH: "dosbox.EXE" on Windows, spelt as
// PATHEXT spells the extension.
inline std::string program_file_name(std::string_view name) {
    return std::string(name) + (running_on_windows() ? ".EXE" : "");
}

// A Windows program's first bytes: a DOS header pointing at a "PE" header at 0x40.
inline std::string windows_program_bytes() {
    std::string image(0x44, '\0');
    image.replace(0, 2, "MZ");
    image[0x3c] = 0x40;
    image.replace(0x40, 2, "PE");
    return image;
}

// The first bytes of a program in the system's own format: a "PE" image on Windows, ELF elsewhere.
inline std::string native_program_bytes() {
    return running_on_windows() ? windows_program_bytes()
                                : std::string(
                                      "\x7f"
                                      "ELF");
}

}  // namespace trevalo::testing
