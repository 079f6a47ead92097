// Puts the kept originals back and takes away what the runs added, wherever a file is still as
// the program left it; reads how many originals are kept.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "originals/file_copier.hpp"
#include "originals/originals_manifest.hpp"

namespace trevalo {

struct RestoredName {
    KeptDirectory directory = KeptDirectory::Game;
    std::string name;
    std::string reason;  // for a file that could not be restored
};

struct RestoreReport {
    bool anything_kept = false;  // whether there was a manifest at all
    int originals_restored = 0;  // put back, or found back in place
    int added_removed = 0;
    std::vector<RestoredName> changed_since;  // left alone: not as the program left it
    std::vector<RestoredName> failed;         // as the program left it, but could not be restored
    bool all_restored() const { return changed_since.empty() && failed.empty(); }
};

// Restores the data directory and its parent, the game directory. Running it again changes
// nothing: what it restored is gone from the manifest, what it left stays listed there.
RestoreReport restore_originals(const std::filesystem::path& data_directory, FileCopier& copier);

// How many originals the manifest lists as kept; none when it cannot be read.
std::optional<int> count_kept_originals(const std::filesystem::path& data_directory);

}  // namespace trevalo
