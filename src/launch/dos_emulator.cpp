// The DOS emulator look-up: TREVALO_EMULATOR's template or the known emulators on PATH.
#include "launch/dos_emulator.hpp"

#include <fstream>

#include "dosname/dos_pattern.hpp"
#include "launch/search_path.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

// The order matters: fill_placeholders picks these out as placeholders[0], [1] and [2], that is
// folder, command line and program.
constexpr std::array<std::string_view, 3> placeholders = {"{dir}", "{line}", "{program}"};
constexpr std::string_view template_variable = "TREVALO_EMULATOR";

// A missing variable and one set to an empty string both count as unset.
bool is_set(const char* value) {
    return value != nullptr && *value != '\0';
}

// An emulator along PATH (empty entries skipped: they would mean the working folder, the game
// directory, which is no place to find an emulator in), then in the "DOSBox..." folders of the
// host's install roots, where Windows installers put it.
std::optional<fs::path> find_on_path(std::string_view name, const EmulatorSettings& settings,
                                     const std::function<bool(const fs::path&)>& is_program) {
    // PATH comes first: a name found there is returned before any install root is read;
    // start_folder is passed on for relative entries.
    if (auto found = find_on_search_path(name, settings.search_path, settings.host,
                                         EmptyEntry::Skipped, is_program, settings.start_folder)) {
        return found;
    }
    for (const fs::path& root : settings.host.emulator_install_roots) {
        // Errors go into error instead of throwing: a missing or unreadable root, or a failed
        // step, ends that root's scan and the next root is tried.
        std::error_code error;
        for (fs::directory_iterator entry(root, error), end; !error && entry != end;
             entry.increment(error)) {
            const std::string folder = entry->path().filename().string();
            // Only folders whose first six characters match "dosbox" under same_name qualify, e.g.
            // "DOSBox-0.74-3" and "dosbox staging" but not "Notepad++"; the size check keeps
            // shorter names out.
            if (folder.size() >= 6 && same_name(std::string_view(folder).substr(0, 6), "dosbox") &&
                entry->is_directory(error)) {
                // The first qualifying folder that holds the program wins, in the directory
                // iterator's order, which the standard leaves unspecified.
                if (auto found = find_in_folder(entry->path(), fs::path(std::string(name)),
                                                settings.host, is_program)) {
                    return found;
                }
            }
        }
    }
    return std::nullopt;
}

// Every problem message begins with this, e.g. "KOV.EXE is a DOS program, and ".
std::string dos_program_intro(std::string_view program_name) {
    return std::string(program_name) + " is a DOS program, and ";
}

// Joins the table's names with commas and " or " before the last: with three rows, i = 1 adds ", "
// and i = 2 adds " or ", giving "dosbox-staging, dosbox-x or dosbox".
std::string known_names() {
    std::string names;
    for (std::size_t i = 0; i < known_emulators.size(); ++i) {
        if (i > 0) {
            names += i + 1 == known_emulators.size() ? " or " : ", ";
        }
        names += known_emulators[i].name;
    }
    return names;
}

// Uses the template's first word as the program and the rest, still unfilled, as its arguments; no
// display is required, and failure_line stays empty, so reported_failure never reads the log for
// it.
EmulatorChoice from_template(const EmulatorSettings& settings, std::string_view program_name,
                             const std::function<bool(const fs::path&)>& is_program) {
    std::string error;
    auto words =
        split_command_template(*settings.command_template, error, settings.host.backslash_escapes);
    if (!words) {
        return {std::nullopt, dos_program_intro(program_name) + std::string(template_variable) +
                                  " cannot be used: " + error};
    }
    // The split never returns an empty list, so front() has an element.
    const std::string& first = words->front();
    std::optional<fs::path> program;
    if (names_a_path(first, settings.host)) {
        std::error_code ignored;
        const fs::path named(first);
        // A relative path is taken from start_folder: "tools/emu" with start folder "/home/p"
        // becomes "/home/p/tools/emu"; with no start folder fs::absolute uses the current folder
        // and its error is ignored.
        fs::path given = named.is_absolute() || settings.start_folder.empty()
                             ? fs::absolute(named, ignored)
                             : settings.start_folder / named;
        // Looked up in its parent folder with the same find_in_folder used for the install roots,
        // so the host's rules for program files apply there too.
        program = find_in_folder(given.parent_path(), given.filename(), settings.host, is_program);
    } else {
        program = find_on_path(first, settings, is_program);
    }
    // Both a missing file and one that is_program rejects end here, with the first word quoted as
    // the user wrote it.
    if (!program) {
        return {std::nullopt, dos_program_intro(program_name) + "the emulator " +
                                  std::string(template_variable) + " names, " + first +
                                  ", is not a program that can be started"};
    }
    EmulatorCommand command{
        .name = first, .program = std::move(*program), .arguments = {}, .failure_line = {}};
    command.arguments.assign(words->begin() + 1, words->end());
    return {std::move(command), {}};
}

}  // namespace

EmulatorSettings read_emulator_settings(
    const std::function<const char*(const char*)>& environment_variable, HostConventions host,
    fs::path start_folder) {
    EmulatorSettings settings;
    settings.host = std::move(host);
    settings.start_folder = std::move(start_folder);
    if (const char* value = environment_variable("TREVALO_EMULATOR"); is_set(value)) {
        settings.command_template = value;
    }
    if (const char* value = environment_variable("PATH"); is_set(value)) {
        settings.search_path = value;
    }
    // Any one of the three, set and non-empty, counts as a display; SDL_VIDEODRIVER counts even
    // outside a desktop session.
    settings.has_display = is_set(environment_variable("DISPLAY")) ||
                           is_set(environment_variable("WAYLAND_DISPLAY")) ||
                           is_set(environment_variable("SDL_VIDEODRIVER"));
    // A relative XDG_STATE_HOME is to be ignored, as the base directory rules say. Windows has
    // neither variable: its place for a program's own files is LOCALAPPDATA.
    const auto absolute = [&](const char* name) {
        const char* value = environment_variable(name);
        return is_set(value) && fs::path(value).is_absolute() ? fs::path(value) : fs::path();
    };
    // Tried in order and the first absolute value wins: XDG_STATE_HOME, then HOME under
    // .local/state, then LOCALAPPDATA; with none, log_file stays empty.
    if (const fs::path state_home = absolute("XDG_STATE_HOME"); !state_home.empty()) {
        settings.log_file = state_home / "trevalo" / "emulator.log";
    } else if (const fs::path home = absolute("HOME"); !home.empty()) {
        settings.log_file = home / ".local" / "state" / "trevalo" / "emulator.log";
    } else if (const fs::path local = absolute("LOCALAPPDATA"); !local.empty()) {
        settings.log_file = local / "trevalo" / "emulator.log";
    }
    return settings;
}

std::optional<std::string> reported_failure(const EmulatorCommand& emulator,
                                            const fs::path& log_file) {
    // An empty failure_line, as for any template emulator, or no log file means there is nothing
    // to look for.
    if (emulator.failure_line.empty() || log_file.empty()) {
        return std::nullopt;
    }
    std::ifstream log(log_file);
    for (std::string line; std::getline(log, line);) {
        if (line.starts_with(emulator.failure_line)) {
            line.erase(0, emulator.failure_line.size());
            // E.g. "Exit to error: No window\r" becomes "No window" after the three erases; a line
            // that is only the prefix and blanks becomes an empty string, since npos + 1 wraps to
            // 0.
            line.erase(line.find_last_not_of(" \r\t") + 1);
            line.erase(0, line.find_first_not_of(' '));
            return line;
        }
    }
    return std::nullopt;
}

EmulatorChoice choose_emulator(const EmulatorSettings& settings, std::string_view program_name,
                               const std::function<bool(const fs::path&)>& given_is_program) {
    const std::function<bool(const fs::path&)> is_program =
        given_is_program ? given_is_program : [&](const fs::path& file) {
            return is_program_file(file, settings.host);
        };
    if (settings.command_template) {
        // The user's own choice is taken as given, display or not: it may well run in the terminal.
        return from_template(settings, program_name, is_program);
    }
    // Table order comes before place: each name is searched on PATH and then in the install roots
    // before the next name is tried, so dosbox-staging in an install folder beats dosbox on PATH.
    for (const KnownEmulator& known : known_emulators) {
        auto program = find_on_path(known.name, settings, is_program);
        if (!program) {
            continue;
        }
        // Checked only once an emulator is found, and it ends the search: no later emulator is
        // tried.
        if (!settings.has_display && !settings.host.always_has_display) {
            return {std::nullopt,
                    dos_program_intro(program_name) + std::string(known.name) +
                        " needs a graphical display to show it: start trevalo in a desktop session "
                        "(DISPLAY or WAYLAND_DISPLAY set), or choose a video driver in "
                        "SDL_VIDEODRIVER"};
        }
        EmulatorCommand command{.name = std::string(known.name),
                                .program = std::move(*program),
                                .arguments = {},
                                .failure_line = std::string(known.failure_line)};
        // The fixed array of ten holds empty unused places; dropping them leaves only the row's
        // real words, e.g. eight for dosbox.
        for (const std::string_view argument : known.arguments) {
            if (!argument.empty()) {
                command.arguments.emplace_back(argument);
            }
        }
        return {std::move(command), {}};
    }
    const std::string where =
        settings.host.emulator_install_roots.empty() ? "on PATH" : "on PATH or where it installs";
    return {std::nullopt, dos_program_intro(program_name) + "no DOS emulator was found " + where +
                              " (" + known_names() +
                              "): " + std::string(settings.host.emulator_advice) +
                              " or name one in " + std::string(template_variable)};
}

// One pass with a quote state: '\0' outside quotes, otherwise the open quote character. Blanks are
// space, tab and newline only; nothing else, such as $ or a backquote, is special.
std::optional<std::vector<std::string>> split_command_template(std::string_view text,
                                                               std::string& error,
                                                               bool backslash_escapes) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    char quote = '\0';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char character = text[i];
        // Inside single quotes every character is literal, backslashes included, until the next
        // single quote.
        if (quote == '\'') {
            if (character == '\'') {
                quote = '\0';
            } else {
                word += character;
            }
            continue;
        }
        // A backslash as the last character fails the i + 1 check and is handled below as an
        // ordinary character.
        if (backslash_escapes && character == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            // Inside double quotes only a quote or a backslash is kept by one.
            if (quote == '\0' || next == '"' || next == '\\') {
                ++i;
            }
            // When the escape applies, the backslash was skipped and the next character is added;
            // otherwise the backslash itself is added and the next character is read on the next
            // pass, so "keep\n" stays keep\n.
            word += text[i];
            in_word = true;
            continue;
        }
        if (quote == '"') {
            if (character == '"') {
                quote = '\0';
            } else {
                word += character;
            }
        } else if (character == '\'' || character == '"') {
            // Opening a quote starts a word, so '' or "" yields an empty word.
            quote = character;
            in_word = true;
        } else if (character == ' ' || character == '\t' || character == '\n') {
            // Pieces with no blank between them join into one word, e.g. 'it''s' gives its.
            if (in_word) {
                words.push_back(std::move(word));
                word.clear();
                in_word = false;
            }
        } else {
            word += character;
            in_word = true;
        }
    }
    if (quote != '\0') {
        error = std::string("a ") + (quote == '"' ? "double" : "single") + " quote is not closed";
        return std::nullopt;
    }
    if (in_word) {
        words.push_back(std::move(word));
    }
    if (words.empty()) {
        error = "it names no program";
        return std::nullopt;
    }
    // A word equal to a placeholder is kept; one that only contains it is refused. Quoting does
    // not matter: '{dir}' becomes the whole word {dir} and passes, while "x {line}" fails.
    for (const std::string& each : words) {
        for (const std::string_view placeholder : placeholders) {
            if (each != placeholder && each.find(placeholder) != std::string::npos) {
                error = std::string(placeholder) +
                        " must stand as a word of its own, not inside \"" + each + "\"";
                return std::nullopt;
            }
        }
    }
    return words;
}

std::vector<std::string> fill_placeholders(const std::vector<std::string>& arguments,
                                           const fs::path& folder, std::string_view line,
                                           const fs::path& program) {
    std::vector<std::string> filled;
    filled.reserve(arguments.size());
    // Only exact, case-sensitive matches are replaced; "{DIR}" or "{}" pass through unchanged, and
    // the result has as many words as the input.
    for (const std::string& argument : arguments) {
        if (argument == placeholders[0]) {
            filled.push_back(folder.string());
        } else if (argument == placeholders[1]) {
            filled.emplace_back(line);
        } else if (argument == placeholders[2]) {
            filled.push_back(program.string());
        } else {
            filled.push_back(argument);
        }
    }
    return filled;
}

}  // namespace trevalo
