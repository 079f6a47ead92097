// Keeps the game's own files before the built-in interpreter replaces, deletes or renames them,
// and journals every change it makes to the game and data directories, so that all can be put back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "originals/file_copier.hpp"
#include "originals/file_digest.hpp"
#include "originals/originals_manifest.hpp"

namespace trevalo {

// Where the originals of a data directory are kept: ORIGINAL\GAME\ and ORIGINAL\DATA\ hold the
// files, ORIGINAL\MANIFEST.TXT the journal. The data directory's patterns never reach into it.
struct OriginalsLayout {
    std::filesystem::path data_directory;
    std::filesystem::path game_directory;
    std::filesystem::path folder;

    static OriginalsLayout of(const std::filesystem::path& data_directory);
    std::filesystem::path manifest() const { return folder / "MANIFEST.TXT"; }
    // Where a manifest written anew waits until it is complete.
    std::filesystem::path new_manifest() const { return folder / "MANIFEST.NEW"; }
    // Replaces the manifest by this text at once: beside it first, then renamed over it.
    std::error_code replace_manifest(std::string_view text) const;
    std::filesystem::path kept_folder(KeptDirectory directory) const;
    std::filesystem::path directory(KeptDirectory directory) const;
};

class OriginalsKeeper {
public:
    OriginalsKeeper(const std::filesystem::path& data_directory, FileCopier& copier);
    ~OriginalsKeeper();
    OriginalsKeeper(const OriginalsKeeper&) = delete;
    OriginalsKeeper& operator=(const OriginalsKeeper&) = delete;

    // Each is called just before the change, and the change must not happen when it returns an
    // error: then the original could not be kept or the change not be journaled. Files outside the
    // game directory and the data directory itself pass untouched.
    std::error_code before_copy(const std::filesystem::path& source,
                                const std::filesystem::path& target);
    std::error_code before_remove(const std::filesystem::path& file);
    std::error_code before_rename(const std::filesystem::path& from,
                                  const std::filesystem::path& to);
    // Just after the change announced last: whether it took effect. Written with the next change
    // (a run killed before that leaves both states acceptable, which is what they are).
    void after_change(bool done);
    // Writes what is still buffered; also done when the keeper goes.
    void flush();

private:
    struct Name {
        KeptDirectory directory;
        std::string name;
    };

    std::optional<KeptDirectory> directory_of(const std::filesystem::path& file) const;
    std::error_code open_journal();
    // How the original is kept: a second name for the same file where the change takes the file
    // away from its name (a replacement, a deletion), so nothing is copied; a copy where the file
    // goes on under another name (a rename), where the game could still write into it.
    enum class Keep : std::uint8_t { ByLink, ByCopy };
    std::error_code start_name(KeptDirectory directory, const std::filesystem::path& file,
                               Keep keep);
    void record(const ManifestRecord& record);
    void announce(KeptDirectory directory, const std::filesystem::path& file,
                  const LeftState& state);
    std::error_code write_buffer();

    OriginalsLayout m_layout;
    FileCopier& m_copier;
    FileDigester m_digester;
    ManifestState m_state;
    std::ofstream m_journal;
    std::error_code m_failure;  // once the journal fails, nothing more may change
    std::string m_buffer;
    std::vector<Name> m_announced;
    // Originals kept by a link for the change announced last: if it fails, they get a copy of
    // their own, since the file stays in place for the game to write into.
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> m_linked;
};

}  // namespace trevalo
