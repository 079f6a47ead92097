// Backslash paths found without regard to letter case on a case-sensitive file system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace trevalo {

// What is at a path, asked with an error code: a folder that may not be read is an answer (no),
// not an exception.
bool is_folder(const std::filesystem::path& path);
bool is_file(const std::filesystem::path& path);  // a regular file, or a link to one
// A file's size in bytes; nothing when it cannot be told.
std::optional<std::uintmax_t> size_of(const std::filesystem::path& file);

// A backslash path split before its last name: "sqn\19Sqn\*.?qm" is "sqn\19Sqn" and "*.?qm".
struct DosPathParts {
    std::string_view folder;  // empty for a bare name
    std::string_view name;
};
DosPathParts split_dos_path(std::string_view dos_path);

// The entry of a folder with this name: the exact spelling if there is one, otherwise the first
// name (in byte order) that differs only in letter case. Names holding "/" or NUL never match.
std::optional<std::filesystem::path> find_in_folder(const std::filesystem::path& folder,
                                                    std::string_view name);

// Follows a relative backslash path from a folder: "." stays, ".." goes up (not above the root of
// the file system), every other name is found with find_in_folder. An empty path is the folder
// itself. Absolute paths and drive letters lead nowhere: this program's lines never use them.
std::optional<std::filesystem::path> resolve_dos_path(const std::filesystem::path& folder,
                                                      std::string_view dos_path);

// The files (not folders) of a folder that match a pattern, in byte order of their names.
std::vector<std::filesystem::path> matching_files(const std::filesystem::path& folder,
                                                  std::string_view pattern);

// The names of one folder by their letters without regard to case, read once; a copy of many
// files into one folder looks every target up here instead of reading the folder again each time.
class FolderIndex {
public:
    explicit FolderIndex(const std::filesystem::path& folder);
    // The name on disk that matches, the exact spelling first.
    std::optional<std::string> find(std::string_view name) const;
    // Whether an entry other than `self` has the name, whatever its letter case.
    bool held_by_other(std::string_view name, std::string_view self) const;
    void add(const std::string& name);
    void remove(const std::string& name);

private:
    std::unordered_map<std::string, std::vector<std::string>> m_names;  // by lower-case name
};

}  // namespace trevalo
