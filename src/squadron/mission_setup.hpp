// The mission-file set-up: status lines, marker test, the command-line groups, and the sequence of
// screens that puts a squadron's files in place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "shell/shell.hpp"

namespace trevalo {

enum class BaseSet : std::uint8_t { British, French, Axis };
enum class TypeSet : std::uint8_t { None, Fighter, Bomber };
// How the squadron copy names the squadron folder: code + "Sqn" (Allied), a folder name (Folder),
// or the code alone (Axis, which copies no ".dat" files).
enum class CopyForm : std::uint8_t { Allied, Folder, Axis };
enum class PageNote : std::uint8_t { None, DiveSiren };
enum class SetupOutcome : std::uint8_t { AlreadySetUp, SetUpNow };

// The values that drive one squadron's set-up; the squadron menus hold a row of them per unit.
struct SetupParameters {
    std::string_view code;
    std::string_view marker_name;  // the marker file is marker_name + ".txt"
    int pause_seconds = 2;
    BaseSet base_set = BaseSet::British;
    TypeSet type_set = TypeSet::None;
    CopyForm copy_form = CopyForm::Allied;
    std::string_view copy_name;    // the code or folder name the squadron copy lines are built from
    std::string_view slot_folder;  // the squadron folder the slot restore copies from
    PageNote page_note = PageNote::None;
};

// The status keys: "WILLLOAD", "ALREADY", "SETTINGUP", "SETUP"; any other key shows WILLLOAD's.
inline constexpr std::string_view will_load_key = "WILLLOAD";
inline constexpr std::string_view already_key = "ALREADY";
inline constexpr std::string_view setting_up_key = "SETTINGUP";
inline constexpr std::string_view set_up_key = "SETUP";

// Prints the status line of a key, a blank framed line and the bottom border line.
void print_status_line(Console& console, std::string_view key);

// Probes marker_name + ".txt": true ("already set up") when it has content.
Result<bool> marker_test(Shell& shell, std::string_view marker_name);

Status run_base_copy(Shell& shell, BaseSet base_set);
Status run_type_copy(Shell& shell, TypeSet type_set);
Status run_squadron_copy(Shell& shell, CopyForm form, std::string_view name);
// Base copy, type copy and squadron copy, in that order.
Status run_file_copy(Shell& shell, const SetupParameters& parameters);
Status run_slot_restore(Shell& shell, std::string_view slot_folder);
// The lines run_file_copy and run_slot_restore run, in order, for the installation check.
std::vector<std::string> file_copy_lines(const SetupParameters& parameters);
std::vector<std::string> slot_restore_lines(std::string_view slot_folder);

// The announce screen: header page, "WILLLOAD" status line, the pause, then 0 on 0.
Status show_announce(Console& console, std::string_view code, int pause_seconds);
// A notice: header page, page note, status line of the key, the pause, 0 on 0; the already and
// setting-up notices then clear the screen, the done notice does not.
Status show_notice(Console& console, std::string_view code, PageNote note, std::string_view key,
                   int pause_seconds);

// The whole protocol: announce, marker test, then the already path or the full path.
Result<SetupOutcome> run_squadron_setup(Console& console, Shell& shell,
                                        const SetupParameters& parameters);

}  // namespace trevalo
