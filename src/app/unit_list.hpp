// What `trevalo --list` prints: the twenty units, one line each, for launchers and scripts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trevalo {

// One line per unit in the catalogue's order, tab-separated UTF-8: side ("allied" or "axis"), code,
// name, whether it asks day or night ("yes" or "no"), whether its files are in place now ("yes"
// when its marker file in the data directory holds something). Reads only: an empty marker is
// neither created nor deleted.
std::vector<std::string> unit_list_lines(const std::filesystem::path& data_directory);

}  // namespace trevalo
