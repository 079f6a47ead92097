// Program kinds by signature and name extension.
#include "launch/program_kind.hpp"

#include <array>
#include <fstream>

#include "dosname/dos_pattern.hpp"

namespace trevalo {
namespace {

// The literal is split because a hex escape keeps consuming hex digits, and "\x7fE" would read as
// one character.
constexpr std::string_view elf_magic =
    "\x7f"
    "ELF";
constexpr std::string_view script_magic = "#!";
constexpr std::string_view dos_magic = "MZ";
// The explicit length 4 keeps the two NUL bytes, which a plain literal would cut off.
constexpr std::string_view pe_magic{"PE\0\0", 4};
constexpr std::size_t pe_offset_field = 0x3c;  // where the DOS header keeps the PE header's offset
constexpr std::array<std::string_view, 3> dos_extensions = {"EXE", "COM", "BAT"};

// A Windows program: a DOS header whose 32-bit little-endian field at 0x3C points at "PE\0\0".
bool is_portable_executable(std::string_view header) {
    // At least 0x40 bytes are needed so the four-byte field at 0x3C can be read.
    if (!header.starts_with(dos_magic) || header.size() < pe_offset_field + 4) {
        return false;
    }
    std::size_t offset = 0;
    // This assembles the little-endian field with its highest byte first. For example, bytes 80 00
    // 00 00 give offset 0x80.
    for (std::size_t i = 4; i-- > 0;) {
        offset = offset << 8 | static_cast<unsigned char>(header[pe_offset_field + i]);
    }
    // The size is at least 0x40 here, so the subtraction cannot wrap, and an offset past the bytes
    // read is rejected.
    return offset <= header.size() - pe_magic.size() && header.substr(offset, 4) == pe_magic;
}

bool is_native(std::string_view header, NativeFormat native) {
    switch (native) {
        case NativeFormat::ElfOrScript:
            return header.starts_with(elf_magic) || header.starts_with(script_magic);
        case NativeFormat::PortableExecutable:
            return is_portable_executable(header);
    }
    return false;
}

}  // namespace

// The signature is checked before the name, so a native image called KOV.EXE stays Native. A name
// without ".EXE", ".COM" or ".BAT" is also Native.
ProgramKind classify_program(std::string_view file_name, std::string_view header,
                             NativeFormat native) {
    if (is_native(header, native)) {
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

ProgramKind classify_program(const std::filesystem::path& file, NativeFormat native) {
    std::array<char, program_header_bytes> header{};
    std::ifstream stream(file, std::ios::binary);
    // A file that cannot be opened, or is shorter than 4096 bytes, leaves gcount at the count
    // actually read (possibly zero), so only those bytes are examined.
    stream.read(header.data(), header.size());
    const auto count = static_cast<std::size_t>(stream.gcount());
    return classify_program(file.filename().string(), std::string_view(header.data(), count),
                            native);
}

}  // namespace trevalo
