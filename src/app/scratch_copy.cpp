// The dry run's scratch copy: folders made anew, files linked (or copied where the system refuses
// a link, or where the program writes in place), and removed at the end.
#include "app/scratch_copy.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string_view>
#include <system_error>

#include "platform/file_copy.hpp"
#include "platform/process_identity.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

// Each process's scratch folder is this prefix followed by its process number, for example
// "dry-run-4242". remove_abandoned reads the number back from the text after the prefix.
constexpr std::string_view folder_prefix = "dry-run-";
// Symbolic links to folders are followed this deep at most, so that a loop ends.
constexpr int deepest_folder = 32;

// The existing part of the path is resolved through symbolic links. If weakly_canonical fails, the
// result falls back to the absolute path with "." and ".." removed lexically. Either way callers
// get an absolute path they can compare.
fs::path normal_absolute(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::weakly_canonical(path, error);
    return error ? fs::absolute(path, error).lexically_normal() : absolute;
}

// Owner write and search bits on every folder, so that a copy of a read-only folder can go.
void remove_tree(const fs::path& root) {
    std::error_code error;
    // The root gets owner read, write and search first, so the iteration can list it and
    // remove_all can delete its entries.
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, error);
    for (fs::recursive_directory_iterator entry(root, error), end; !error && entry != end;
         entry.increment(error)) {
        // A symbolic link to a folder is left alone, so the permissions of a folder outside the
        // tree are never changed. A permission error ends the walk, but remove_all is still tried.
        if (entry->is_directory(error) && !entry->is_symlink(error)) {
            fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
    }
    // Errors are dropped. Whatever stays behind is tried again by a later run's remove_abandoned
    // once this process has ended.
    fs::remove_all(root, error);
}

// The scratch folders of processes that have ended: runs killed before they removed theirs.
void remove_abandoned(const fs::path& parent) {
    std::error_code error;
    for (fs::directory_iterator entry(parent, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with(folder_prefix)) {
            continue;
        }
        // Example: "dry-run-123" gives "123", strtol stops at '\0', and process 123 is checked.
        // "dry-run-12x" stops at 'x' and is skipped, and "dry-run-" leaves an empty number and is
        // skipped. Other names are never touched.
        const std::string number = name.substr(folder_prefix.size());
        char* end_of_number = nullptr;
        const long process = std::strtol(number.c_str(), &end_of_number, 10);
        if (!number.empty() && *end_of_number == '\0' && process != current_process_id() &&
            !process_is_running(static_cast<int>(process))) {
            remove_tree(entry->path());
        }
    }
}

// equivalent compares file identity, so two spellings of one folder, or a link to it, count as the
// same folder.
bool is_one_of(const fs::path& folder, const std::vector<fs::path>& folders) {
    for (const fs::path& each : folders) {
        std::error_code missing;  // a folder that is not there is none of these
        if (fs::equivalent(each, folder, missing)) {
            return true;
        }
    }
    return false;
}

// Builds the copy. folder makes a folder and calls entries, and entries calls file or folder for
// each entry it finds. copied_files and reached accumulate on the way and are handed to the
// ScratchCopy afterwards.
struct Mirror {
    const ScratchContents& contents;
    SystemFileCopier copier;
    int copied_files = 0;
    std::vector<fs::path> reached;  // the names of the game directory's folders held whole

    // A hard link is tried first unless `copy` is set. Any failure to link falls back to a copy,
    // and that copy is counted even if it fails too.
    std::error_code file(const fs::path& from, const fs::path& to, bool copy) {
        std::error_code error;
        const fs::path target = fs::canonical(from, error);  // a symbolic link's file
        if (error) {
            return error;
        }
        if (!copy) {
            fs::create_hard_link(target, to, error);
            if (!error) {
                return {};
            }
        }
        ++copied_files;
        return copier.copy(target, to);
    }

    // The folder's entries: its files, and its folders, whole (below the game directory) or
    // empty.
    std::error_code entries(const fs::path& from, const fs::path& to, int depth) {
        // The flag covers only the files directly in `from`. Each subfolder checks for itself, so
        // TREVALO/ORIGINAL/GAME/SIDE.DAT is still linked.
        const bool copy = is_one_of(from, contents.copied_folders);
        std::error_code error;
        // The first error from a child ends the loop and is returned, so one failure stops the
        // whole mirror.
        for (fs::directory_iterator entry(from, error), end; !error && entry != end;
             entry.increment(error)) {
            const fs::path target = to / entry->path().filename();
            std::error_code kind_error;
            // is_directory and is_regular_file follow symbolic links, so a linked folder becomes a
            // real folder in the copy. Other kinds of entry, such as broken links, are skipped.
            if (entry->is_directory(kind_error)) {
                // A depth of 0 means `from` is the game directory itself. Its subfolders are whole
                // only when reached_folders lists them, and every folder below a whole one is
                // whole.
                const bool whole = depth > 0 || is_one_of(entry->path(), contents.reached_folders);
                if (whole && depth == 0) {
                    // Only top-level names are kept, since held_files matches them by name at its
                    // own depth 0.
                    reached.push_back(entry->path().filename());
                }
                // This bounds link loops. A folder filled at depth 31 passes -1 to its subfolders,
                // so they are made empty.
                const bool deeper = whole && depth + 1 < deepest_folder;
                error = folder(entry->path(), target, deeper ? depth + 1 : -1);
            } else if (entry->is_regular_file(kind_error)) {
                error = file(entry->path(), target, copy);
            }
        }
        return error;
    }

    // The folder made anew, with its entries unless `depth` is -1.
    std::error_code folder(const fs::path& from, const fs::path& to, int depth) {
        std::error_code error;
        fs::create_directory(to, error);
        if (!error && depth >= 0) {
            error = entries(from, to, depth);
        }
        if (!error) {
            // Last, so that a read-only folder could still be filled.
            fs::permissions(to, fs::status(from, error).permissions(), error);
        }
        return error;
    }
};

// equivalent is checked first, so a name still linked to the player's file counts as equal without
// being read. Files of different sizes count as different before any byte is read.
bool same_contents(const fs::path& first, const fs::path& second) {
    std::error_code error;
    if (fs::equivalent(first, second, error)) {
        return true;
    }
    if (fs::file_size(first, error) != fs::file_size(second, error) || error) {
        return false;
    }
    std::ifstream one(first, std::ios::binary);
    std::ifstream two(second, std::ios::binary);
    // The four-iterator equal also requires both streams to end together.
    return std::equal(std::istreambuf_iterator<char>(one), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(two), std::istreambuf_iterator<char>());
}

}  // namespace

// Examples: game/TREVALO/../cache relative to game is "cache", so true. game relative to itself is
// ".", so true. game/../kov-cache gives "../kov-cache", so false. An empty result, when no
// relative path exists, also gives false.
bool lies_within(const fs::path& path, const fs::path& folder) {
    const fs::path relative = normal_absolute(path).lexically_relative(normal_absolute(folder));
    return !relative.empty() && *relative.begin() != "..";
}

// The candidates are tried in order: $XDG_CACHE_HOME/trevalo, $HOME/.cache/trevalo,
// %LOCALAPPDATA%/trevalo, then the temporary folder's trevalo. Unset or relative variables are
// skipped, and the first candidate outside the game directory is chosen.
fs::path scratch_parent(const fs::path& game_directory) {
    std::vector<fs::path> places;
    const auto from_environment = [&](const char* name, const fs::path& below) {
        const char* value = std::getenv(name);
        if (value != nullptr && fs::path(value).is_absolute()) {
            places.push_back(fs::path(value) / below / "trevalo");
        }
    };
    from_environment("XDG_CACHE_HOME", {});
    from_environment("HOME", ".cache");
    from_environment("LOCALAPPDATA", {});
    std::error_code error;
    if (fs::path temporary = fs::temp_directory_path(error); !error) {
        places.push_back(temporary / "trevalo");
    }
    for (const fs::path& place : places) {
        if (!lies_within(place, game_directory)) {
            return place;
        }
    }
    return {};
}

std::unique_ptr<ScratchCopy> ScratchCopy::make(const ScratchContents& contents,
                                               const fs::path& parent, std::string& error) {
    std::error_code system_error;
    // A parent that already exists is no error.
    fs::create_directories(parent, system_error);
    if (system_error) {
        error = "the folder " + parent.string() + " cannot be made: " + system_error.message();
        return nullptr;
    }
    remove_abandoned(parent);
    const fs::path root =
        parent / (std::string(folder_prefix) + std::to_string(current_process_id()));
    // Process numbers are reused, so a folder under this number belongs to an earlier process.
    remove_tree(root);  // a folder of an earlier process of the same number
    // Its error is checked only after the ScratchCopy exists. That way a failed start still leaves
    // a destructor to remove the root.
    fs::create_directory(root, system_error);
    const fs::path player_game = normal_absolute(contents.game_directory);
    std::unique_ptr<ScratchCopy> scratch(
        new ScratchCopy(normal_absolute(root), normal_absolute(root) / "game", player_game));
    Mirror mirror{.contents = contents, .copier = {}, .copied_files = 0, .reached = {}};
    if (!system_error) {
        system_error = mirror.folder(player_game, scratch->m_game, 0);
    }
    if (system_error) {
        error = "no scratch copy of " + player_game.string() + " could be made in " +
                root.string() + ": " + system_error.message();
        return nullptr;  // the destructor removes what was made
    }
    scratch->m_copied_files = mirror.copied_files;
    scratch->m_reached = std::move(mirror.reached);
    return scratch;
}

ScratchCopy::~ScratchCopy() {
    remove_tree(m_root);
}

std::vector<TreeDifference> ScratchCopy::differences(const fs::path& skipped) const {
    // Example: game/TREVALO/ORIGINAL becomes TREVALO/ORIGINAL. A file is left out when its
    // relative path is that path or lies below it, tested under m_game.
    const fs::path skipped_part = normal_absolute(skipped).lexically_relative(m_player_game);
    const auto is_skipped = [&](const fs::path& relative) {
        return !skipped_part.empty() &&
               (relative == skipped_part || lies_within(m_game / relative, m_game / skipped_part));
    };
    // Keying both trees by relative path lines them up by name.
    std::map<fs::path, fs::path> player;
    for (const fs::path& file : held_files(m_player_game)) {
        player.emplace(file.lexically_relative(m_player_game), file);
    }
    std::map<fs::path, fs::path> scratch;
    for (const fs::path& file : held_files(m_game)) {
        scratch.emplace(file.lexically_relative(m_game), file);
    }
    std::vector<TreeDifference> found;
    // This pass finds files Added to the scratch and files Replaced in it. The pass over the
    // player's files finds the Removed ones, and skipped files give neither.
    for (const auto& [relative, file] : scratch) {
        const auto theirs = player.find(relative);
        if (is_skipped(relative)) {
            continue;
        }
        if (theirs == player.end()) {
            found.push_back({TreeDifference::Kind::Added, relative});
        } else if (!same_contents(file, theirs->second)) {
            found.push_back({TreeDifference::Kind::Replaced, relative});
        }
    }
    for (const auto& [relative, file] : player) {
        if (!is_skipped(relative) && !scratch.contains(relative)) {
            found.push_back({TreeDifference::Kind::Removed, relative});
        }
    }
    // The two passes produce their results in separate runs, so one sort by path puts them in the
    // promised order.
    std::sort(found.begin(), found.end(),
              [](const TreeDifference& left, const TreeDifference& right) {
                  return left.path < right.path;
              });
    return found;
}

// Folder links are followed as Mirror follows them. At depth 0, a folder is entered only when its
// name is in m_reached, so folders that were made empty are read in neither tree.
std::vector<fs::path> ScratchCopy::held_files(const fs::path& root) const {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator
             entry(root, fs::directory_options::follow_directory_symlink, error),
         end;
         !error && entry != end; entry.increment(error)) {
        std::error_code kind_error;
        if (!entry->is_directory(kind_error)) {
            if (entry->is_regular_file(kind_error)) {
                files.push_back(entry->path());
            }
            continue;
        }
        const bool held = entry.depth() > 0 ||
                          std::find(m_reached.begin(), m_reached.end(), entry->path().filename()) !=
                              m_reached.end();
        // This is the same bound as Mirror's, since iterator depth d is Mirror's depth d+1.
        if (!held || entry.depth() + 1 >= deepest_folder) {
            entry.disable_recursion_pending();
        }
    }
    return files;
}

// Example: game/TREVALO gives m_game/TREVALO, and game itself gives "." and so m_game, not
// m_game/".". A path outside the game directory comes back exactly as given.
fs::path ScratchCopy::to_scratch(const fs::path& player_path) const {
    const fs::path relative = normal_absolute(player_path).lexically_relative(m_player_game);
    if (relative.empty() || *relative.begin() == "..") {
        return player_path;
    }
    return relative == "." ? m_game : m_game / relative;
}

fs::path ScratchCopy::to_player(const fs::path& scratch_path) const {
    const fs::path relative = normal_absolute(scratch_path).lexically_relative(m_game);
    if (relative.empty() || *relative.begin() == "..") {
        return scratch_path;
    }
    return relative == "." ? m_player_game : m_player_game / relative;
}

}  // namespace trevalo
