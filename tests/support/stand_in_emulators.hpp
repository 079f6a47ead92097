// DOS emulators for tests: stand-in programs in a temporary tree's `bin` folder, and the settings
// of a machine whose PATH is that folder alone, with a display and a log in the tree.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "launch/dos_emulator.hpp"
#include "support/temporary_tree.hpp"

namespace trevalo::testing {

// Writes a program (a script) at a "/"-separated path below the tree's root; only its owner may
// read, write and run it.
inline std::filesystem::path write_program(const TemporaryTree& tree, std::string_view relative,
                                           std::string_view script) {
    std::filesystem::path file = tree.write(relative, script);
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    return file;
}

inline std::filesystem::path emulator_log(const TemporaryTree& tree) {
    return tree / "state/trevalo/emulator.log";
}

// `host`: how the machine finds programs; by default, as POSIX systems do.
inline EmulatorSettings emulators_in_bin(const TemporaryTree& tree, HostConventions host = {}) {
    return {.command_template = std::nullopt,
            .search_path = (tree / "bin").string(),
            .has_display = true,
            .log_file = emulator_log(tree),
            .host = std::move(host),
            .start_folder = {}};
}

}  // namespace trevalo::testing
