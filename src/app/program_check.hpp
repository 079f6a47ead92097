// What kind of program a file holds, and the DOS emulator this machine would start DOS programs in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace trevalo {

enum class ProgramKind : std::uint8_t {
    Dos,      // an MS-DOS executable ("MZ")
    Native,   // a program of this system: an ELF file or a "#!" script
    Unknown,  // anything else, an empty file included
};

// The kind told by the file's first bytes: "MZ" or "ZM", "\x7fELF", "#!".
ProgramKind program_kind_of_bytes(std::string_view first_bytes);
// The kind of a file; Unknown when it cannot be read.
ProgramKind program_kind(const std::filesystem::path& file);

// Whether the file's permissions let someone run it.
bool is_executable(const std::filesystem::path& file);

// The emulator for DOS programs: TREVALO_EMULATOR when it is set (a path, or a name looked up in
// PATH), otherwise "dosbox" looked up in PATH; nothing when there is none.
std::optional<std::filesystem::path> find_dos_emulator();

// A program name looked up in each folder of a PATH-style list; a name with a "/" is taken as is.
std::optional<std::filesystem::path> find_in_search_path(std::string_view name,
                                                         std::string_view search_path);

}  // namespace trevalo
