// A scratch copy of a game directory for a dry run: the real run's code works on it as it would on
// the player's folders, which stay as they are.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace trevalo {

// What a scratch copy holds of a game directory: its own files, the folders a run can reach whole,
// the other folders empty (no command line of a run names them, and a game keeps much there).
struct ScratchContents {
    std::filesystem::path game_directory;
    std::vector<std::filesystem::path> reached_folders;  // folders of the game directory
    // Folders whose files the program writes into in place (the originals' journal): their files
    // get copies of their own.
    std::vector<std::filesystem::path> copied_folders;
};

// A file the scratch copy has and the player's folder not, or the other way round, or with other
// contents; relative to the game directory.
struct TreeDifference {
    enum class Kind : std::uint8_t { Added, Removed, Replaced };
    Kind kind = Kind::Added;
    std::filesystem::path path;
};

// Folders are made anew with the player's permission bits. Each file is a second name (a hard
// link) of the player's file, so nothing is copied and the run meets the same files, except the
// files of the copied folders and files the system refuses a link to (another file system,
// another user's file), which get copies of their own. Nothing the run does writes into a linked
// file: a copy replaces the name, a delete or a rename changes names only. Symbolic links are
// followed.
//
// A dry run works on such a copy rather than on a model of the two directories: the plan is then
// what the real interpreter, marker test, keeper of originals, launcher and restore do on real
// files, their failures included (a folder that may not be written, an unreadable variant, a
// missing emulator), with no second file system to keep in step with them.
class ScratchCopy {
public:
    // Made in `parent`, in a folder of this process's own ("dry-run-<process>"), after removing the
    // folders of processes that have ended (runs that were killed). Null, with the reason in
    // `error`, when it cannot be made.
    static std::unique_ptr<ScratchCopy> make(const ScratchContents& contents,
                                             const std::filesystem::path& parent,
                                             std::string& error);
    ~ScratchCopy();  // removes it
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    const std::filesystem::path& game_directory() const { return m_game; }
    const std::filesystem::path& player_game_directory() const { return m_player_game; }
    // The scratch's path of a path in the player's game directory, and back; a path outside is
    // returned as it is.
    std::filesystem::path to_scratch(const std::filesystem::path& player_path) const;
    std::filesystem::path to_player(const std::filesystem::path& scratch_path) const;
    // How the scratch's files differ from the player's now, in the folders it holds, leaving out
    // the files below `skipped` (a path in the player's game directory), in the order of their
    // paths. A file that is still the player's (the same file under both names), or has the same
    // bytes, is no difference.
    std::vector<TreeDifference> differences(const std::filesystem::path& skipped) const;
    // Files that could not be linked and were copied.
    int copied_files() const { return m_copied_files; }

private:
    ScratchCopy(std::filesystem::path root, std::filesystem::path game,
                std::filesystem::path player_game)
        : m_root(std::move(root)), m_game(std::move(game)), m_player_game(std::move(player_game)) {}
    // The files below a root (the player's game directory or the scratch's) in the folders held.
    std::vector<std::filesystem::path> held_files(const std::filesystem::path& root) const;

    std::filesystem::path m_root;                  // the process's folder, removed at the end
    std::filesystem::path m_game;                  // the copy of the game directory in it
    std::filesystem::path m_player_game;           // the player's game directory, absolute
    std::vector<std::filesystem::path> m_reached;  // names of the folders held whole
    int m_copied_files = 0;
};

// Where dry runs keep their scratch copies: trevalo's folder in the user's cache
// ($XDG_CACHE_HOME, ~/.cache, %LOCALAPPDATA%), else in the system's temporary folder; never inside
// `game_directory`. Empty when there is no such place.
std::filesystem::path scratch_parent(const std::filesystem::path& game_directory);

// Whether the path is the folder or lies below it (both made absolute and normal first).
bool lies_within(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace trevalo
