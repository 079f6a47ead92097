// Temporary folder trees for tests that work on real files, removed again at the end.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace trevalo::testing {

class TemporaryTree {
public:
    TemporaryTree() {
        std::random_device random;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (;;) {
            m_root = base / ("trevalo-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(m_root)) {
                break;
            }
        }
    }
    ~TemporaryTree() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    TemporaryTree(const TemporaryTree&) = delete;
    TemporaryTree& operator=(const TemporaryTree&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path operator/(std::string_view relative) const { return m_root / relative; }

    // Writes a file at a "/"-separated path below the root, making its folders.
    std::filesystem::path write(std::string_view relative, std::string_view content) const {
        const std::filesystem::path file = m_root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream.write(content.data(), static_cast<std::streamsize>(content.size()));
        return file;
    }
    std::filesystem::path make_folder(std::string_view relative) const {
        const std::filesystem::path folder = m_root / relative;
        std::filesystem::create_directories(folder);
        return folder;
    }
    std::string read(std::string_view relative) const { return read_file(m_root / relative); }
    bool exists(std::string_view relative) const {
        return std::filesystem::exists(m_root / relative);
    }

    // The names in a folder below the root, sorted.
    std::vector<std::string> names(std::string_view relative = {}) const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(m_root / relative)) {
            result.push_back(entry.path().filename().string());
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    static std::string read_file(const std::filesystem::path& file) {
        std::ifstream stream(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path m_root;
};

// Puts the process's working directory back as it was: the shell's directory change moves it.
class WorkingDirectoryGuard {
public:
    WorkingDirectoryGuard() : m_saved(std::filesystem::current_path()) {}
    ~WorkingDirectoryGuard() {
        std::error_code ignored;
        std::filesystem::current_path(m_saved, ignored);
    }
    WorkingDirectoryGuard(const WorkingDirectoryGuard&) = delete;
    WorkingDirectoryGuard& operator=(const WorkingDirectoryGuard&) = delete;

private:
    std::filesystem::path m_saved;
};

// Whether the file system of `folder` holds names that differ only in letter case as different
// files, as Linux's do; Windows' (and macOS's, by default) take them for one. Tests of the choice
// between such names need the former.
inline bool names_differ_by_case(const std::filesystem::path& folder) {
    const std::filesystem::path lower = folder / "letter-case-probe";
    std::ofstream(lower, std::ios::binary).put('x');
    std::error_code error;
    const bool differ = !std::filesystem::exists(folder / "LETTER-CASE-PROBE", error);
    std::filesystem::remove(lower, error);
    return differ;
}

// A modification time far from now, so a copy that forgot to keep it shows.
inline std::filesystem::file_time_type old_time() {
    return std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 3);
}

}  // namespace trevalo::testing
