// Case-insensitive lookup of folders and files, and pattern listings of a folder.
#include "dosname/dos_path.hpp"

#include <algorithm>

#include "console/strings.hpp"
#include "dosname/dos_pattern.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

// A name that std::filesystem would read as more than one step, or as no name at all.
bool usable_name(std::string_view name) {
    // This check runs before the name is joined to a folder, so a name such as "a/b" cannot reach
    // into a subfolder.
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// Calls `visit` with each entry of a folder. A folder that cannot be read, or an entry that cannot
// be read past, ends the listing there: the names seen so far are what the folder shows. (The
// range-for over a directory_iterator would throw on such an error.)
template <class Visit>
void for_each_entry(const fs::path& folder, Visit visit) {
    // The error-code constructor and increment() set `error` instead of throwing, and the loop
    // condition stops at the first error.
    std::error_code error;
    for (fs::directory_iterator entries(folder, error);
         !error && entries != fs::directory_iterator(); entries.increment(error)) {
        visit(*entries);
    }
}

}  // namespace

bool is_folder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool is_file(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Called with an error code, file_size reports failure through `error`, and that case becomes
// nothing rather than a size.
std::optional<std::uintmax_t> size_of(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size_bytes = fs::file_size(file, error);
    if (error) {
        return std::nullopt;
    }
    return size_bytes;
}

// For "sqn\19Sqn\*.?qm" the last backslash is at 9, giving "sqn\19Sqn" and "*.?qm". For "\KOV.EXE"
// the folder is "\". A trailing backslash gives an empty name.
DosPathParts split_dos_path(std::string_view dos_path) {
    const std::size_t slash = dos_path.rfind('\\');
    if (slash == std::string_view::npos) {
        return {{}, dos_path};
    }
    // "\name" keeps its backslash: it names the root, not the working directory.
    return {dos_path.substr(0, slash == 0 ? 1 : slash), dos_path.substr(slash + 1)};
}

std::optional<fs::path> find_in_folder(const fs::path& folder, std::string_view name) {
    // "." and ".." are rejected so that a match is always a real entry; resolve_dos_path handles
    // both itself.
    if (!usable_name(name) || name == "." || name == "..") {
        return std::nullopt;
    }
    std::error_code error;
    fs::path exact = folder / fs::path(name);
    // The exact spelling is tried first, so the folder is only read when that spelling is absent.
    // symlink_status does not follow links, so a dangling link with the exact name still counts as
    // present.
    if (fs::exists(fs::symlink_status(exact, error))) {
        return exact;
    }
    std::optional<fs::path> found;
    for_each_entry(folder, [&](const fs::directory_entry& entry) {
        const std::string entry_name = entry.path().filename().string();
        // Keeping the smallest name in byte order makes the result independent of listing order.
        // With "kov.exe" and "KOV.EXE" present, "Kov.Exe" finds "KOV.EXE" because 'K' (0x4B) sorts
        // before 'k' (0x6B).
        if (same_name(entry_name, name) && (!found || entry_name < found->filename().string())) {
            found = entry.path();
        }
    });
    return found;
}

std::optional<fs::path> resolve_dos_path(const fs::path& folder, std::string_view dos_path) {
    // A leading backslash or any colon gives nothing.
    if (!dos_path.empty() &&
        (dos_path.front() == '\\' || dos_path.find(':') != std::string_view::npos)) {
        return std::nullopt;
    }
    fs::path at = folder;
    while (!dos_path.empty()) {
        // The path splits at each backslash, and the last step takes the rest. A doubled backslash
        // yields an empty step, which find_in_folder rejects, so the whole path fails.
        const std::size_t slash = dos_path.find('\\');
        const std::string_view step = dos_path.substr(0, slash);
        dos_path =
            slash == std::string_view::npos ? std::string_view{} : dos_path.substr(slash + 1);
        if (step == ".") {
            continue;
        }
        if (step == "..") {
            // ".." works on the path itself through parent_path, not on the file system. It fails
            // at the root, or at a relative path with no parent left, such as "data".
            if (at == at.root_path() || !at.has_parent_path()) {
                return std::nullopt;
            }
            at = at.parent_path();
            continue;
        }
        auto next = find_in_folder(at, step);
        if (!next) {
            return std::nullopt;
        }
        at = std::move(*next);
    }
    return at;
}

// is_regular_file follows links, so a link to a file is listed. An unreadable or missing folder
// gives an empty list. Sorting makes the order the same on every run.
std::vector<fs::path> matching_files(const fs::path& folder, std::string_view pattern) {
    std::vector<fs::path> files;
    for_each_entry(folder, [&](const fs::directory_entry& entry) {
        std::error_code error;
        if (entry.is_regular_file(error) &&
            matches_pattern(pattern, entry.path().filename().string())) {
            files.push_back(entry.path());
        }
    });
    std::sort(files.begin(), files.end());
    return files;
}

// An unreadable folder leaves the index empty, or holding only the names read before the error.
FolderIndex::FolderIndex(const fs::path& folder) {
    for_each_entry(
        folder, [&](const fs::directory_entry& entry) { add(entry.path().filename().string()); });
}

std::optional<std::string> FolderIndex::find(std::string_view name) const {
    // remove() can leave a key with no spellings, which is why an empty list also counts as not
    // found.
    const auto found = m_names.find(ascii_lower(name));
    if (found == m_names.end() || found->second.empty()) {
        return std::nullopt;
    }
    const std::vector<std::string>& spellings = found->second;
    const auto exact = std::find(spellings.begin(), spellings.end(), name);
    if (exact != spellings.end()) {
        return *exact;
    }
    // If no spelling is exact, the smallest in byte order is returned, the same choice
    // find_in_folder makes.
    return *std::min_element(spellings.begin(), spellings.end());
}

// `self` is compared byte for byte. Holding "kov.exe" and "KOV.EXE", held_by_other("kov.exe",
// "kov.exe") is true because of "KOV.EXE". After remove("KOV.EXE") it is false.
bool FolderIndex::held_by_other(std::string_view name, std::string_view self) const {
    const auto found = m_names.find(ascii_lower(name));
    if (found == m_names.end()) {
        return false;
    }
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](const std::string& spelling) { return spelling != self; });
}

// Only the exact spelling is erased. The key stays, possibly with an empty list.
void FolderIndex::remove(const std::string& name) {
    const auto found = m_names.find(ascii_lower(name));
    if (found != m_names.end()) {
        std::erase(found->second, name);
    }
}

void FolderIndex::add(const std::string& name) {
    std::vector<std::string>& spellings = m_names[ascii_lower(name)];
    // A spelling already present is not added again, so each spelling appears once per key.
    if (std::find(spellings.begin(), spellings.end(), name) == spellings.end()) {
        spellings.push_back(name);
    }
}

}  // namespace trevalo
