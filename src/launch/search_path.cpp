// The look-up of programs along PATH, for the emulator, COMSPEC and the installation check.
#include "launch/search_path.hpp"

#include <string>

namespace fs = std::filesystem;

namespace trevalo {

// Checks the status, which follows a symbolic link to its target. A missing file or a folder gives
// false. Where the host needs no execute permission, any regular file counts. Otherwise one
// execute bit, for owner, group or others, is enough; this does not check whether the current user
// may run the file.
bool is_program_file(const fs::path& file, const HostConventions& host) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (error || !fs::is_regular_file(status)) {
        return false;
    }
    constexpr fs::perms any_execute =
        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return !host.needs_execute_permission ||
           (status.permissions() & any_execute) != fs::perms::none;
}

// Any one of the host's separators anywhere in the name makes it a path, not only a leading one.
bool names_a_path(std::string_view name, const HostConventions& host) {
    return name.find_first_of(host.folder_separators) != std::string_view::npos;
}

std::optional<fs::path> find_in_folder(const fs::path& folder, const fs::path& name,
                                       const HostConventions& host,
                                       const std::function<bool(const fs::path&)>& accept) {
    // The bare name is tried first. Each extension is then appended rather than replacing one, so
    // "dosbox.exe" also tries "dosbox.exe.COM".
    fs::path candidate = folder / name;
    if (accept(candidate)) {
        return candidate;
    }
    for (const std::string& extension : host.program_extensions) {
        fs::path with_extension = folder / name;
        with_extension += extension;
        if (accept(with_extension)) {
            return with_extension;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> find_on_search_path(std::string_view name, std::string_view search_path,
                                            const HostConventions& host, EmptyEntry empty_entry,
                                            const std::function<bool(const fs::path&)>& accept,
                                            const fs::path& working_folder) {
    // A path is never joined onto the folders of the search path.
    if (name.empty() || names_a_path(name, host)) {
        return std::nullopt;
    }
    // Each separator ends one entry and the text after the last separator is one more entry. So
    // "/opt/bin::/usr/games" with ':' gives "/opt/bin", "" and "/usr/games", a trailing separator
    // gives a final empty entry, and an empty search path gives one empty entry.
    for (bool more = true; more;) {
        const std::size_t separator = search_path.find(host.search_path_separator);
        const std::string_view entry = search_path.substr(0, separator);
        more = separator != std::string_view::npos;
        // On the last entry the whole rest is dropped and `more` is false, which ends the loop
        // after this pass.
        search_path.remove_prefix(more ? separator + 1 : search_path.size());
        if (entry.empty() && empty_entry == EmptyEntry::Skipped) {
            continue;
        }
        // An empty entry becomes "." and so names the working folder. A relative entry is joined
        // onto it, and an absolute entry replaces it. For example, with "work", the empty entry
        // becomes "work/.", which normalizes to "work/", giving "work/dosbox".
        const fs::path folder = working_folder / fs::path(std::string(entry.empty() ? "." : entry));
        if (auto found = find_in_folder(folder.lexically_normal(), fs::path(std::string(name)),
                                        host, accept)) {
            return found;
        }
    }
    return std::nullopt;
}

}  // namespace trevalo
