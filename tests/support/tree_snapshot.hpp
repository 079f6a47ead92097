// Every file and folder of a tree with its permission bits and bytes, for tests that compare whole
// trees before and after.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace trevalo::testing {

// By path below the root ("/"-separated); a folder's value is "folder", a file's its permission
// bits in octal, a colon and its bytes.
using TreeSnapshot = std::map<std::string, std::string>;

inline TreeSnapshot snapshot_tree(const std::filesystem::path& root) {
    TreeSnapshot snapshot;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string relative = entry.path().lexically_relative(root).generic_string();
        if (entry.is_directory()) {
            snapshot[relative] = "folder";
            continue;
        }
        std::ifstream stream(entry.path(), std::ios::binary);
        const auto mode = static_cast<unsigned>(entry.status().permissions());
        snapshot[relative] =
            std::to_string(mode) + ":" +
            std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }
    return snapshot;
}

// The snapshot without the entries below one folder (and the folder itself).
inline TreeSnapshot without(TreeSnapshot snapshot, const std::string& folder) {
    std::erase_if(snapshot, [&](const auto& entry) {
        return entry.first == folder || entry.first.starts_with(folder + "/");
    });
    return snapshot;
}

}  // namespace trevalo::testing
