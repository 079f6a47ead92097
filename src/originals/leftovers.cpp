// The clean-up at start: the kept-aside file put back, the temporary files of copies removed.
#include "originals/leftovers.hpp"

#include "dosname/dos_path.hpp"
#include "dosname/dos_pattern.hpp"
#include "launch/file_replacement.hpp"
#include "originals/file_copier.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

// Builds one problem line, for example "path: could not be removed (message)".
std::string problem(const fs::path& file, std::string_view what, const std::error_code& error) {
    return file.string() + ": " + std::string(what) + " (" + error.message() + ")";
}

// Per the tests, a lowercase "kov.exe.kept" is still found for target "KOV.EXE".
void put_kept_file_back(const fs::path& folder, std::string_view target,
                        std::vector<std::string>& problems) {
    const auto kept = find_in_folder(folder, std::string(target) + std::string(kept_aside_suffix));
    std::error_code error;
    // If there is no kept file, or the name is a folder, there is nothing to restore.
    if (!kept || !fs::is_regular_file(*kept, error)) {
        return;
    }
    const auto existing = find_in_folder(folder, target);
    // The kept file replaces whatever file already holds the name, in its spelling. With no such
    // file, it takes the target's name as given.
    const fs::path restored = existing ? *existing : folder / target;
    fs::rename(*kept, restored, error);
    if (error) {
        problems.push_back(problem(*kept, "could not be put back", error));
    }
}

// Per the tests, names match in any letter case and matching folders stay.
void remove_temporary_files(const fs::path& folder, std::vector<std::string>& problems) {
    const std::string pattern = std::string(temporary_name_prefix) + "*.TMP";
    for (const fs::path& file : matching_files(folder, pattern)) {
        std::error_code error;
        fs::remove(file, error);
        if (error) {
            problems.push_back(problem(file, "could not be removed", error));
        }
    }
}

}  // namespace

std::vector<std::string> clear_leftovers(const fs::path& data_directory,
                                         std::string_view kept_target) {
    std::vector<std::string> problems;
    remove_temporary_files(data_directory, problems);
    // The root's parent path is itself, so without the second test "/" would treat itself as its
    // own game directory.
    if (data_directory.has_parent_path() && data_directory != data_directory.root_path()) {
        const fs::path game_directory = data_directory.parent_path();
        put_kept_file_back(game_directory, kept_target, problems);
        // The game directory holds the kept file and may hold temporary files too, since both
        // directories are cleared.
        remove_temporary_files(game_directory, problems);
    }
    return problems;
}

}  // namespace trevalo
