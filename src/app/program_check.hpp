// The DOS emulator this machine would start DOS programs in, for the installation check.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "launch/host_conventions.hpp"

namespace trevalo {

// The emulator DOS programs would be started in, found as the launch finds it (TREVALO_EMULATOR,
// or the first known emulator on PATH or where it installs, which needs a display); nothing, with
// the reason in `problem` ("it is a DOS program, and ..."), when there is none. A relative path is
// taken from `start_folder`, where trevalo was started (empty: the working directory).
std::optional<std::filesystem::path> find_dos_emulator(
    const HostConventions& host, std::string& problem,
    const std::filesystem::path& start_folder = {});

}  // namespace trevalo
