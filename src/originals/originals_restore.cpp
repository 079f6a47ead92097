// Restoring the originals: each name judged by what it holds now against the manifest, then the
// manifest written anew with only the names left alone, then the kept copies nobody needs removed.
#include "originals/originals_restore.hpp"

#include <fstream>
#include <iterator>
#include <set>

#include "originals/file_digest.hpp"
#include "originals/originals_keeper.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

// Restored and Removed are counted, Unchanged is dropped without a word, and ChangedSince and
// Failed keep their names in the manifest for the next restore.
enum class Outcome : std::uint8_t { Restored, Removed, Unchanged, ChangedSince, Failed };

struct Judged {
    Outcome outcome = Outcome::Unchanged;
    std::string reason;
};

// The whole file as bytes; nullopt when it cannot be opened, a missing file included, or when a
// read goes bad.
std::optional<std::string> read_text(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return stream.bad() ? std::nullopt : std::optional(std::move(text));
}

// Puts the kept copy in place: a rename where both are on one file system, else a copy.
std::error_code put_back(const fs::path& kept, const fs::path& target, FileCopier& copier) {
    std::error_code error;
    fs::rename(kept, target, error);
    // Only a cross-device failure falls back to copying; after a good copy the kept file is
    // removed, so success leaves no kept copy either way.
    if (error == std::errc::cross_device_link) {
        error = copier.copy(kept, target);
        if (!error) {
            fs::remove(kept, error);
        }
    }
    return error;
}

// Compares the file's present state with what the manifest says it held first (nothing, when the
// runs added it): a match needs no work, a state the program left can be undone, anything else was
// changed since.
Judged restore_entry(const ManifestEntry& entry, const OriginalsLayout& layout,
                     FileDigester& digester, FileCopier& copier) {
    const fs::path file = layout.directory(entry.directory) / entry.name;
    std::error_code error;
    LeftState current;
    // symlink_status judges a link as itself, so a dangling link still counts as present; an
    // absent file leaves current default-constructed.
    if (fs::exists(fs::symlink_status(file, error))) {
        current = digester.digest(file);
        if (!current) {
            return {Outcome::Failed, "it cannot be read"};
        }
    }
    // Already as it was: with an original that is Restored, found back in place; without one the
    // added file is already gone, so Unchanged.
    if (current == entry.original) {
        return {entry.original ? Outcome::Restored : Outcome::Unchanged, {}};
    }
    if (!entry.left_by_program(current)) {
        return {Outcome::ChangedSince, {}};
    }
    if (!entry.original) {
        fs::remove(file, error);
        return error ? Judged{Outcome::Failed, error.message()} : Judged{Outcome::Removed, {}};
    }
    const fs::path kept = layout.kept_folder(entry.directory) / entry.name;
    // The kept copy must digest to the recorded original before it may replace the file, so a
    // damaged or missing copy overwrites nothing and the name stays listed.
    if (digester.digest(kept) != entry.original) {
        return {Outcome::Failed, "its kept copy is missing or damaged"};
    }
    if (const std::error_code put_error = put_back(kept, file, copier)) {
        return {Outcome::Failed, put_error.message()};
    }
    return {Outcome::Restored, {}};
}

// The manifest of the names left alone; none left: no manifest.
std::error_code write_manifest(const OriginalsLayout& layout,
                               const std::vector<const ManifestEntry*>& kept_on) {
    std::error_code error;
    // fs::remove with an error_code reports no error for a file already absent, so an empty list
    // with no manifest succeeds.
    if (kept_on.empty()) {
        fs::remove(layout.manifest(), error);
        return error;
    }
    return layout.replace_manifest(manifest_text(kept_on));
}

// Removes whatever the kept folders hold besides the copies still listed (copies made by a run
// killed before it journaled them), and the folders themselves once they are empty.
void tidy_folders(const OriginalsLayout& layout, const std::vector<const ManifestEntry*>& kept_on) {
    // Needed paths are built as folder / name, the same way the listing below yields them, so a
    // set lookup decides; names without an original have no kept copy.
    std::set<fs::path> needed;
    for (const ManifestEntry* entry : kept_on) {
        if (entry->original) {
            needed.insert(layout.kept_folder(entry->directory) / entry->name);
        }
    }
    std::error_code error;
    for (const KeptDirectory directory : {KeptDirectory::Game, KeptDirectory::Data}) {
        const fs::path folder = layout.kept_folder(directory);
        std::vector<fs::path> spare;
        // Subdirectories are left alone; files are gathered first and removed after the listing
        // ends, so the folder does not change while it is iterated.
        for (fs::directory_iterator entries(folder, error), end; !error && entries != end;
             entries.increment(error)) {
            if (!needed.contains(entries->path()) && !entries->is_directory(error)) {
                spare.push_back(entries->path());
            }
        }
        for (const fs::path& file : spare) {
            fs::remove(file, error);
        }
        // Cleared so that a failed removal, or a missing folder (is_empty then sets an error),
        // does not stop the other folder being tidied.
        error.clear();
        if (fs::is_empty(folder, error) && !error) {
            fs::remove(folder, error);
        }
        error.clear();
    }
    // Any file at the new-manifest path goes too, then the originals folder itself if that left it
    // empty.
    fs::remove(layout.new_manifest(), error);
    if (fs::is_empty(layout.folder, error) && !error) {
        fs::remove(layout.folder, error);
    }
}

}  // namespace

// Manifest first, tidying after: tidying removes every kept copy the new list does not name, so it
// runs only once that list is written.
RestoreReport restore_originals(const fs::path& data_directory, FileCopier& copier) {
    const OriginalsLayout layout = OriginalsLayout::of(data_directory);
    RestoreReport report;
    const std::optional<std::string> text = read_text(layout.manifest());
    // No readable manifest: anything_kept stays false and nothing on disk is touched.
    if (!text) {
        return report;
    }
    report.anything_kept = true;
    const ManifestState state = read_manifest(*text);
    FileDigester digester;
    // Points into state, which lives until the function returns, past tidy_folders.
    std::vector<const ManifestEntry*> kept_on;
    for (const ManifestEntry& entry : state.entries()) {
        Judged judged = restore_entry(entry, layout, digester, copier);
        switch (judged.outcome) {
            case Outcome::Restored:
                ++report.originals_restored;
                break;
            case Outcome::Removed:
                ++report.added_removed;
                break;
            case Outcome::Unchanged:
                break;
            case Outcome::ChangedSince:
                report.changed_since.push_back({entry.directory, entry.name, {}});
                kept_on.push_back(&entry);
                break;
            case Outcome::Failed:
                report.failed.push_back({entry.directory, entry.name, std::move(judged.reason)});
                kept_on.push_back(&entry);
                break;
        }
    }
    if (const std::error_code error = write_manifest(layout, kept_on)) {
        // The old manifest stays: every name it lists is judged again next time, and the kept
        // copies stay with it.
        report.failed.push_back({KeptDirectory::Data, "ORIGINAL\\MANIFEST.TXT", error.message()});
        return report;
    }
    tidy_folders(layout, kept_on);
    return report;
}

// A missing manifest gives 0, an error checking for it or reading it gives nullopt; names the runs
// added carry no original and are not counted.
std::optional<int> count_kept_originals(const fs::path& data_directory) {
    const OriginalsLayout layout = OriginalsLayout::of(data_directory);
    std::error_code error;
    if (!fs::exists(layout.manifest(), error)) {
        return error ? std::nullopt : std::optional(0);
    }
    const std::optional<std::string> text = read_text(layout.manifest());
    if (!text) {
        return std::nullopt;
    }
    int count = 0;
    const ManifestState state = read_manifest(*text);
    for (const ManifestEntry& entry : state.entries()) {
        count += entry.original ? 1 : 0;
    }
    return count;
}

}  // namespace trevalo
