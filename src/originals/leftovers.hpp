// What an interrupted earlier run may have left in the data and game directories, put right.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace trevalo {

// Puts a file that a launch kept aside (target + ".KEPT" in the game directory, the data
// directory's parent) back under the target's name, over whatever the interrupted copy left there,
// and removes every temporary file of an interrupted copy ("~TREVALO*.TMP") in both directories.
// Returns one line for each thing that could not be put right; nothing is thrown.
std::vector<std::string> clear_leftovers(const std::filesystem::path& data_directory,
                                         std::string_view kept_target);

}  // namespace trevalo
