// Program kinds from a file's first bytes, and the emulator look-up through the environment.
#include "app/program_check.hpp"

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>

namespace trevalo {

ProgramKind program_kind_of_bytes(std::string_view first_bytes) {
    if (first_bytes.starts_with("MZ") || first_bytes.starts_with("ZM")) {
        return ProgramKind::Dos;
    }
    if (first_bytes.starts_with("\x7f"
                                "ELF") ||
        first_bytes.starts_with("#!")) {
        return ProgramKind::Native;
    }
    return ProgramKind::Unknown;
}

ProgramKind program_kind(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 4> bytes{};
    in.read(bytes.data(), bytes.size());
    return program_kind_of_bytes(
        std::string_view(bytes.data(), static_cast<std::size_t>(in.gcount())));
}

bool is_executable(const std::filesystem::path& file) {
    using std::filesystem::perms;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    return !error && std::filesystem::is_regular_file(status) &&
           (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) !=
               perms::none;
}

std::optional<std::filesystem::path> find_in_search_path(std::string_view name,
                                                         std::string_view search_path) {
    if (name.empty()) {
        return std::nullopt;
    }
    if (name.find('/') != std::string_view::npos) {
        return is_executable(name) ? std::optional<std::filesystem::path>(name) : std::nullopt;
    }
    while (true) {
        const std::size_t colon = search_path.find(':');
        // An empty entry of PATH means the current directory.
        std::string_view folder = search_path.substr(0, colon);
        const std::filesystem::path candidate =
            std::filesystem::path(folder.empty() ? "." : folder) / name;
        if (is_executable(candidate)) {
            return candidate;
        }
        if (colon == std::string_view::npos) {
            return std::nullopt;
        }
        search_path.remove_prefix(colon + 1);
    }
}

std::optional<std::filesystem::path> find_dos_emulator() {
    const char* path = std::getenv("PATH");
    const std::string_view search_path = path != nullptr ? path : "/usr/bin:/bin";
    if (const char* chosen = std::getenv("TREVALO_EMULATOR");
        chosen != nullptr && *chosen != '\0') {
        return find_in_search_path(chosen, search_path);
    }
    return find_in_search_path("dosbox", search_path);
}

}  // namespace trevalo
