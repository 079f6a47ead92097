// Finding a program by name the way the running system's own shell does: along PATH, with the
// system's separator, and on Windows with the extensions of PATHEXT.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "launch/host_conventions.hpp"

namespace trevalo {

// Whether a file is a program the system may start: a regular file, with an execute bit where
// the system has them.
bool is_program_file(const std::filesystem::path& file, const HostConventions& host);

// Whether a program name is a path (it holds a folder separator) rather than a name to look up.
bool names_a_path(std::string_view name, const HostConventions& host);

// What an empty entry of the search path stands for.
enum class EmptyEntry : std::uint8_t {
    WorkingFolder,  // the folder relative names are taken from, as the system's shell has it
    Skipped,        // nothing: where the working folder is no place to look
};

// The first place along `search_path` where `name` (or `name` with one of the host's program
// extensions, tried in their order) passes `accept`. Relative folders are taken from
// `working_folder`. An empty name finds nothing; a name that is a path is not looked up.
std::optional<std::filesystem::path> find_on_search_path(
    std::string_view name, std::string_view search_path, const HostConventions& host,
    EmptyEntry empty_entry, const std::function<bool(const std::filesystem::path&)>& accept,
    const std::filesystem::path& working_folder = {});

// `name` itself or with one of the host's program extensions, in `folder`, if one passes `accept`.
std::optional<std::filesystem::path> find_in_folder(
    const std::filesystem::path& folder, const std::filesystem::path& name,
    const HostConventions& host, const std::function<bool(const std::filesystem::path&)>& accept);

}  // namespace trevalo
