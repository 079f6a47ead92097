// Tells a program this system can run from a DOS program that needs an emulator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "launch/host_conventions.hpp"

namespace trevalo {

enum class ProgramKind : std::uint8_t {
    Native,  // started as it is: an executable or a script of this system
    Dos,     // started in a DOS emulator
};

// How much of a file's start `classify_program` reads: enough for the header of a Windows
// program, which the DOS header points to.
inline constexpr std::size_t program_header_bytes = 4096;

// The file's name and its first bytes decide: a file in the system's own format (ELF or "#!" on
// POSIX systems, a "PE" image on Windows) is native; otherwise a ".EXE", ".COM" or ".BAT" file
// (any letter case) is a DOS program, whatever its first bytes, since a ".COM" image has no
// signature at all. Anything else is left to the system to start.
ProgramKind classify_program(std::string_view file_name, std::string_view header,
                             NativeFormat native);

// The same for a file on disk, reading its first bytes; a file that cannot be read is judged by
// its name.
ProgramKind classify_program(const std::filesystem::path& file, NativeFormat native);

}  // namespace trevalo
