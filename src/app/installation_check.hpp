// The installation check: everything a run will need from the game and data directories, looked at
// without changing anything, one line per item.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/exit_status.hpp"
#include "launch/host_conventions.hpp"

namespace trevalo {

enum class CheckMark : std::uint8_t { Ok, Warning, Fault };

struct CheckItem {
    CheckMark mark = CheckMark::Ok;
    std::string subject;  // the file or folder, as the program names it
    std::string finding;  // what is there or what is wrong, and for a fault how to mend it
};

// What the machine offers for starting the game.
struct CheckEnvironment {
    std::optional<std::string> comspec;             // the interpreter command lines go through
    std::optional<std::filesystem::path> emulator;  // the emulator DOS programs are started in
    std::string emulator_problem;  // why there is none, when the look-up said ("it is a DOS ...")
    // Free bytes where the set-up copies to; nothing: ask the file system.
    std::optional<std::uintmax_t> available_bytes;
    HostConventions host;  // which programs are the system's own and may be run
};

// Checks the installation around the data directory (the game directory is its parent). Reads
// folders and files only: never creates, changes or deletes one.
std::vector<CheckItem> check_installation(const std::filesystem::path& data_directory,
                                          const CheckEnvironment& environment);

// "ok       subject: finding", with "warning" or "fault" in place of "ok".
std::string check_line(const CheckItem& item);
// "N items: N ok, N warnings, N faults", and what the faults mean for a run.
std::string check_summary(const std::vector<CheckItem>& items);
// 0 when no item is a fault, else 3.
ExitStatus check_exit_status(const std::vector<CheckItem>& items);

}  // namespace trevalo
