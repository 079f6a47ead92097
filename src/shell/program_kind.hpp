// Tells a program this system can run from a DOS program that needs an emulator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace trevalo {

enum class ProgramKind : std::uint8_t {
    Native,  // started as it is: an executable or a script of this system
    Dos,     // started in a DOS emulator
};

// The file's name and its first bytes decide: a file that starts with the ELF magic or "#!" is
// native; otherwise a ".EXE", ".COM" or ".BAT" file (any letter case) is a DOS program, whatever
// its first bytes, since a ".COM" image has no signature at all. Anything else is left to the
// system to start.
ProgramKind classify_program(std::string_view file_name, std::string_view first_bytes);

// The same for a file on disk, reading its first bytes; a file that cannot be read is judged by
// its name.
ProgramKind classify_program(const std::filesystem::path& file);

}  // namespace trevalo
