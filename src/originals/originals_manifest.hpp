// The manifest of the originals kept: an append-only journal of one-line records, and the state
// of every name of the game and data directories that it describes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "originals/file_digest.hpp"

namespace trevalo {

// The two directories whose files are kept: the game directory and the data directory itself.
enum class KeptDirectory : char { Game = 'G', Data = 'D' };

enum class RecordKind : char {
    Kept = 'K',        // the original was kept (its digest); the name starts there
    Added = 'N',       // no file had the name: whatever a run leaves there was added
    WillWrite = 'W',   // a change is about to leave this content under the name
    WillRemove = 'X',  // a change is about to leave no file under the name
    Done = 'C',        // the latest change announced took effect
    NotDone = 'U',     // the latest change announced did not happen
};

struct ManifestRecord {
    RecordKind kind = RecordKind::Added;
    KeptDirectory directory = KeptDirectory::Game;
    std::string name;
    FileDigest digest;  // for Kept and WillWrite
    friend bool operator==(const ManifestRecord&, const ManifestRecord&) = default;
};

// The record as one line of the journal, ending in a newline. Bytes of the name that would break
// the line (controls, spaces, '%') are written as %XX.
std::string format_record(const ManifestRecord& record);
// A line without its newline; none for a line that is not a record.
std::optional<ManifestRecord> parse_record(std::string_view line);

inline constexpr std::string_view manifest_header = "trevalo originals 1\n";

// What a name holds as the program left it: a digest, or none for no file.
using LeftState = std::optional<FileDigest>;

struct ManifestEntry {
    KeptDirectory directory = KeptDirectory::Game;
    std::string name;
    std::optional<FileDigest> original;  // the original kept; none when the name was free
    LeftState left;                      // the program's last confirmed change, or the original
    std::vector<LeftState> pending;      // changes begun and never confirmed (a run was killed)

    // Whether a file in this state is one the program left: its last change or one begun since.
    // No file at all also counts where the program left an empty one, which the marker test
    // deletes.
    bool left_by_program(const LeftState& current) const;
    // The records that describe this entry from the start, for a manifest written anew.
    std::vector<ManifestRecord> records() const;
};

class ManifestState {
public:
    void apply(const ManifestRecord& record);
    // Both point into the state, so a temporary state has nothing to lend.
    const ManifestEntry* find(KeptDirectory directory, std::string_view name) const&;
    const ManifestEntry* find(KeptDirectory directory, std::string_view name) const&& = delete;
    // In the order the names were first recorded.
    const std::vector<ManifestEntry>& entries() const& { return m_entries; }
    const std::vector<ManifestEntry>& entries() const&& = delete;

private:
    std::vector<ManifestEntry> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;  // directory letter and name
};

// A journal that says the same of these entries in as few records as it takes.
std::string manifest_text(const std::vector<const ManifestEntry*>& entries);

// Replays a journal. Lines that are no record are skipped, and so is an unfinished last line: a
// run killed in the middle of a write leaves at most that.
ManifestState read_manifest(std::string_view text);

}  // namespace trevalo
