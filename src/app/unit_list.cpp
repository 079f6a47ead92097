// The units' list: the catalogue's rows and a look at each marker file, without touching it.
#include "app/unit_list.hpp"

#include <system_error>

#include "dosname/dos_path.hpp"
#include "squadron/catalogue.hpp"

namespace trevalo {
namespace {

// Whether the marker file is there and holds something; found as the marker test finds it.
bool files_in_place(const std::filesystem::path& data_directory, std::string_view marker_name) {
    const auto marker = find_in_folder(data_directory, std::string(marker_name) + ".txt");
    std::error_code error;
    return marker && std::filesystem::is_regular_file(*marker, error) &&
           std::filesystem::file_size(*marker, error) > 0 && !error;
}

}  // namespace

std::vector<std::string> unit_list_lines(const std::filesystem::path& data_directory) {
    std::vector<std::string> lines;
    for (const Squadron& unit : squadron_catalogue()) {
        std::string line = unit.axis() ? "axis" : "allied";
        line += '\t';
        line += unit.code();
        line += '\t';
        line += unit_title(unit);
        line += unit.flow() == SquadronFlow::DayOrNight ? "\tyes" : "\tno";
        line += files_in_place(data_directory, unit.setup.marker_name) ? "\tyes" : "\tno";
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace trevalo
