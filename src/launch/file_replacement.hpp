// How the game's program is replaced by a variant without ever being lost: the delete and copy
// lines, the check that the copy arrived whole, and the old file kept aside while an interpreter
// of its own does the work.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "console/result.hpp"

namespace trevalo {

// A file of the working directory replaced by another, as a delete line and a copy line do it.
struct FileReplacement {
    std::string_view delete_line;  // "DEL KOV.EXE"
    std::string_view copy_line;    // "COPY SQUADATA\BIN\SQDDAY\KOV.EXE"
    std::string_view source;       // the file the copy line brings: "SQUADATA\BIN\SQDDAY\KOV.EXE"
    std::string_view target;       // "KOV.EXE"
};

// While a COMSPEC interpreter copies a file over another, the old one waits under this name added
// to its own ("KOV.EXE.KEPT"), so that a failed copy can put it back, and so can the next start
// after the program was killed (a name of its own: the clean-up of temporary files leaves it).
inline constexpr std::string_view kept_aside_suffix = ".KEPT";

// Whether the target in the folder now holds the source whole: there, and as long (a killed or
// failed copy leaves it missing or short).
bool holds_copy(const std::filesystem::path& folder, const FileReplacement& replacement);

// The Refused report of a replacement that did not happen, with its reason.
std::string replacement_refusal(const FileReplacement& replacement, std::string_view reason);

// Runs one command line in the folder.
using LineRunner = std::function<Status(std::string_view)>;

// The replacement by an interpreter of its own, which may delete the target and then fail to copy,
// or be killed half-way: the old file waits aside until the new one is known to be whole, and is
// put back otherwise. A Refused stop names the file and the reason; fatal stops pass through.
Status replace_keeping_old_aside(const std::filesystem::path& folder,
                                 const FileReplacement& replacement, const LineRunner& run_line);

}  // namespace trevalo
