// Program kinds by signature and name extension.
#include "shell/program_kind.hpp"

#include <array>
#include <fstream>

#include "dosname/dos_pattern.hpp"

namespace trevalo {
namespace {

// Classifies a program by its signature first: the ELF magic or "#!" at the start makes it native.
// Otherwise the name's extension is compared with the DOS extensions through same_name, and native
// is the fallback.
constexpr std::string_view elf_magic =
    "\x7f"
    "ELF";
constexpr std::string_view script_magic = "#!";
constexpr std::array<std::string_view, 3> dos_extensions = {"EXE", "COM", "BAT"};

}  // namespace

ProgramKind classify_program(std::string_view file_name, std::string_view first_bytes) {
    if (first_bytes.starts_with(elf_magic) || first_bytes.starts_with(script_magic)) {
        return ProgramKind::Native;
    }
    const std::string_view extension = split_name(file_name).extension;
    for (const std::string_view dos_extension : dos_extensions) {
        if (same_name(extension, dos_extension)) {
            return ProgramKind::Dos;
        }
    }
    return ProgramKind::Native;
}

ProgramKind classify_program(const std::filesystem::path& file) {
    std::array<char, 4> start{};
    std::ifstream stream(file, std::ios::binary);
    stream.read(start.data(), start.size());
    // A read that reaches end of file fails the stream, so gcount gives how many of the four bytes
    // arrived. A file that could not be opened gives 0, and its name decides.
    const std::size_t count = stream ? start.size() : static_cast<std::size_t>(stream.gcount());
    return classify_program(file.filename().string(), std::string_view(start.data(), count));
}

}  // namespace trevalo
