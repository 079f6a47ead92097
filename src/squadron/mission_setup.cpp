// The mission-file set-up: the screens, pauses and command lines that put a squadron's files in
// place.
#include "squadron/mission_setup.hpp"

#include <array>
#include <span>
#include <string>

#include "console/boxed_page.hpp"
#include "console/cp437.hpp"
#include "console/strings.hpp"
#include "squadron/catalogue.hpp"

namespace trevalo {
namespace {

struct StatusMessage {
    std::string_view key;
    std::string_view message;
};

// Tested in this order; the first row also serves every key that matches none.
// These texts are the program's fixed wording, spelling included; do not correct them.
// clang-format off
constexpr std::array<StatusMessage, 4> status_messages = {{
    {.key = will_load_key,  .message = "Mission files will load in a few seconds..."},
    {.key = already_key,    .message = "Mission files are already set up: proceding to phase selection..."},
    {.key = setting_up_key, .message = "Setting up mission files..."},
    {.key = set_up_key,     .message = "Mission files now set up: proceding to phase selection..."},
}};
// clang-format on

constexpr std::string_view status_lead = "   ║ ";
constexpr int status_margin = 1;

constexpr bool status_lines_fit() {
    for (const StatusMessage& status : status_messages) {
        if (!fits_framed(status.message, status_margin)) {
            return false;
        }
    }
    return true;
}
static_assert(status_lines_fit());

// The command lines are the program's fixed wording, letter case included; do not correct them.
// The base sets' command lines, in order: empty the data directory of slot and text files (the
// other squadrons' markers with them), then copy the side's and the nation's files to the game.
// clang-format off
constexpr std::array<std::string_view, 4> british_base_lines = {
    "del *.?qm", "del *.txt", R"(copy side\allied\*.* ..)", R"(copy nation\british\*.* ..)"};
constexpr std::array<std::string_view, 4> french_base_lines = {
    "del *.?qm", "del *.txt", R"(copy side\allied\*.* ..)", R"(copy nation\french\*.* ..)"};
constexpr std::array<std::string_view, 4> axis_base_lines = {
    "del *.?qm", "del *.txt", R"(copy side\axis\*.* ..)",   R"(copy nation\german\*.* ..)"};

constexpr std::string_view fighter_type_line = R"(copy type\fighter\*.* ..)";
constexpr std::string_view bomber_type_line  = R"(copy type\bomber\*.* ..)";

// A squadron copy line is squadron_copy_head + name + a tail. The Allied form's ".dat" tail spells
// "sqn" in small letters; the folder is the same, since names ignore letter case. The text files
// come last: they bring the marker, so a marker present means every other line of the set-up ran.
constexpr std::string_view squadron_copy_head = R"(copy sqn\)";
constexpr std::array<std::string_view, 5> allied_copy_tails = {
    R"(Sqn\*.mnu ..)", R"(Sqn\*.?qm)", R"(Sqn\*.pic ..)", R"(sqn\*.dat ..)", R"(Sqn\*.txt)"};
constexpr std::array<std::string_view, 5> folder_copy_tails = {
    R"(\*.mnu ..)", R"(\*.?qm)", R"(\*.pic ..)", R"(\*.dat ..)", R"(\*.txt)"};
// The Axis units copy no ".dat" files.
constexpr std::array<std::string_view, 4> axis_copy_tails = {
    R"(\*.mnu ..)", R"(\*.?qm)", R"(\*.pic ..)", R"(\*.txt)"};
constexpr bool marker_copy_comes_last() {
    for (const std::string_view last :
         {allied_copy_tails.back(), folder_copy_tails.back(), axis_copy_tails.back()}) {
        if (!last.ends_with(R"(\*.txt)")) {
            return false;
        }
    }
    return true;
}
static_assert(marker_copy_comes_last());

constexpr std::string_view slot_delete_line = "del *.?qm";
constexpr std::string_view slot_copy_tail = R"(\*.?qm)";
// clang-format on

const StatusMessage& find_status(std::string_view key) {
    for (const StatusMessage& status : status_messages) {
        if (status.key == key) {
            return status;
        }
    }
    return status_messages.front();
}

Status run_lines(Shell& shell, std::span<const std::string_view> lines) {
    for (const std::string_view line : lines) {
        TREVALO_TRY(shell.run(line));
    }
    return {};
}

Status run_lines(Shell& shell, std::span<const std::string> lines) {
    for (const std::string& line : lines) {
        TREVALO_TRY(shell.run(line));
    }
    return {};
}

std::vector<std::string> joined_lines(std::string_view name,
                                      std::span<const std::string_view> tails) {
    std::vector<std::string> lines;
    for (const std::string_view tail : tails) {
        std::string line(squadron_copy_head);
        line += name;
        line += tail;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::span<const std::string_view> base_lines(BaseSet base_set) {
    switch (base_set) {
        case BaseSet::British:
            return british_base_lines;
        case BaseSet::French:
            return french_base_lines;
        case BaseSet::Axis:
            return axis_base_lines;
    }
    return {};
}

std::span<const std::string_view> type_lines(TypeSet type_set) {
    switch (type_set) {
        case TypeSet::None:
            return {};
        case TypeSet::Fighter:
            return {&fighter_type_line, 1};
        case TypeSet::Bomber:
            return {&bomber_type_line, 1};
    }
    return {};
}

std::vector<std::string> squadron_copy_lines(CopyForm form, std::string_view name) {
    switch (form) {
        case CopyForm::Allied:
            return joined_lines(name, allied_copy_tails);
        case CopyForm::Folder:
            return joined_lines(name, folder_copy_tails);
        case CopyForm::Axis:
            return joined_lines(name, axis_copy_tails);
    }
    return {};
}

void print_page_note(Console& console, PageNote note) {
    switch (note) {
        case PageNote::None:
            break;
        case PageNote::DiveSiren:
            print_dive_siren_note(console);
            break;
    }
}

}  // namespace

void print_status_line(Console& console, std::string_view key) {
    const StatusMessage& status = find_status(key);
    console.print(status_lead);
    console.set_colours(box_text_colours);
    console.print(status.message);
    console.set_colours(frame_colours);
    console.print(spaces(fill_after(status.message, status_margin)));
    console.print_line("║");
    print_blank_framed(console);
    console.print_bottom_border_line();
}

Result<bool> marker_test(Shell& shell, std::string_view marker_name) {
    std::string file_name(marker_name);
    file_name += ".txt";
    return shell.probe(file_name);
}

Status run_base_copy(Shell& shell, BaseSet base_set) {
    return run_lines(shell, base_lines(base_set));
}

Status run_type_copy(Shell& shell, TypeSet type_set) {
    return run_lines(shell, type_lines(type_set));
}

Status run_squadron_copy(Shell& shell, CopyForm form, std::string_view name) {
    return run_lines(shell, squadron_copy_lines(form, name));
}

Status run_file_copy(Shell& shell, const SetupParameters& parameters) {
    TREVALO_TRY(run_base_copy(shell, parameters.base_set));
    TREVALO_TRY(run_type_copy(shell, parameters.type_set));
    return run_squadron_copy(shell, parameters.copy_form, parameters.copy_name);
}

Status run_slot_restore(Shell& shell, std::string_view slot_folder) {
    return run_lines(shell, slot_restore_lines(slot_folder));
}

std::vector<std::string> file_copy_lines(const SetupParameters& parameters) {
    std::vector<std::string> lines;
    for (const std::string_view line : base_lines(parameters.base_set)) {
        lines.emplace_back(line);
    }
    for (const std::string_view line : type_lines(parameters.type_set)) {
        lines.emplace_back(line);
    }
    for (std::string& line : squadron_copy_lines(parameters.copy_form, parameters.copy_name)) {
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> slot_restore_lines(std::string_view slot_folder) {
    std::string copy_line(squadron_copy_head);
    copy_line += slot_folder;
    copy_line += slot_copy_tail;
    return {std::string(slot_delete_line), std::move(copy_line)};
}

Status show_announce(Console& console, std::string_view code, int pause_seconds) {
    draw_squadron_header_page(console, code);
    print_status_line(console, will_load_key);
    TREVALO_TRY(console.wait(pause_seconds));
    console.set_colours(hidden_colours);
    return {};
}

Status show_notice(Console& console, std::string_view code, PageNote note, std::string_view key,
                   int pause_seconds) {
    draw_squadron_header_page(console, code);
    print_page_note(console, note);
    print_status_line(console, key);
    TREVALO_TRY(console.wait(pause_seconds));
    console.set_colours(hidden_colours);
    // The commands that follow these two notices run on a black screen; the done notice stays in
    // view until the phase page clears it.
    if (key == already_key || key == setting_up_key) {
        console.clear_screen();
    }
    return {};
}

Result<SetupOutcome> run_squadron_setup(Console& console, Shell& shell,
                                        const SetupParameters& parameters) {
    TREVALO_TRY(show_announce(console, parameters.code, parameters.pause_seconds));
    TREVALO_TRY_VALUE(const bool already_set_up, marker_test(shell, parameters.marker_name));
    if (already_set_up) {
        TREVALO_TRY(show_notice(console, parameters.code, parameters.page_note, already_key,
                                parameters.pause_seconds));
        TREVALO_TRY(run_slot_restore(shell, parameters.slot_folder));
        return SetupOutcome::AlreadySetUp;
    }
    TREVALO_TRY(show_notice(console, parameters.code, parameters.page_note, setting_up_key,
                            parameters.pause_seconds));
    TREVALO_TRY(run_file_copy(shell, parameters));
    TREVALO_TRY(show_notice(console, parameters.code, parameters.page_note, set_up_key,
                            parameters.pause_seconds));
    return SetupOutcome::SetUpNow;
}

}  // namespace trevalo
