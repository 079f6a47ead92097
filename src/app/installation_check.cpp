// The installation check: the game directory, the four variants, the intro picture, and every
// folder and file the set-up's and the phases' copy lines will look for, each read and never
// changed. The lines come from the set-up, the phases and the launcher themselves, so the check
// looks where a run will look.
#include "app/installation_check.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <string_view>

#include "app/launcher.hpp"
#include "app/main_flow.hpp"
#include "console/console.hpp"
#include "console/headless_frontend.hpp"
#include "console/strings.hpp"
#include "dosname/dos_path.hpp"
#include "dosname/dos_pattern.hpp"
#include "intro/picture_viewer.hpp"
#include "launch/program_kind.hpp"
#include "launch/search_path.hpp"
#include "shell/command_line.hpp"
#include "squadron/mission_setup.hpp"
#include "squadron/phase_selection.hpp"
#include "squadron/squadrons.hpp"

namespace trevalo {
namespace {

namespace fs = std::filesystem;

// The prefix that marks a copy source as a squadron's own. is_squadron_folder adds a backslash to
// it and compares it with the lower-cased folder, so "SQN\X" and "sqn\x" both count, while "sqn"
// alone or "sqnold\x" do not.
constexpr std::string_view squadron_folders = "sqn";

// The modes' names, in the order of LaunchVariant.
constexpr std::array<std::string_view, launch_variant_count> variant_names = {
    "open daytime", "open night-time", "squadron daytime", "squadron night-time"};

// Every squadron's set-up row, Allied then Axis, in menu order.
std::vector<SetupParameters> every_squadron_setup() {
    // Each squadron's set-up row is copied into one list. The shared-folder grouping, the squadron
    // items and the free-space sum all walk this same list.
    std::vector<SetupParameters> setups;
    setups.reserve(squadrons.size());
    for (const Squadron& squadron : squadrons) {
        setups.push_back(squadron.setup);
    }
    return setups;
}

// The source of a copy line: the folder and the pattern its files are matched by.
struct CopySource {
    std::string folder;
    std::string pattern;
};

// Only a COPY line with at least one operand yields a source. split_dos_path splits the first
// operand into the folder to look in and the name the files are matched by. Any other verb, or a
// COPY with no operand, gives nothing, and callers skip that line.
std::optional<CopySource> copy_source(std::string_view line) {
    const CommandLine command = parse_command_line(line);
    const std::vector<std::string_view> words = operands(command);
    if (command.verb != CommandVerb::Copy || words.empty()) {
        return std::nullopt;
    }
    const DosPathParts parts = split_dos_path(words.front());
    return CopySource{std::string(parts.folder), std::string(parts.name)};
}

// Lower-casing the folder makes the test ignore letter case. The trailing backslash limits it to
// folders beneath sqn.
bool is_squadron_folder(std::string_view folder) {
    return ascii_lower(folder).starts_with(std::string(squadron_folders) + "\\");
}

// Opening the file for reading is the whole test. A file that exists but may not be read fails
// here, and it is reported as unreadable rather than missing.
bool can_read(const fs::path& file) {
    const std::ifstream in(file, std::ios::binary);
    return in.is_open();
}

// What one copy line's source finds on disk.
struct SourceFiles {
    bool folder_found = false;
    bool folder_unreadable = false;
    // files holds what the pattern matched, and unreadable is the part of them that could not be
    // opened. bytes sums their sizes, and a file whose size cannot be told adds 0.
    std::vector<fs::path> files;
    std::vector<fs::path> unreadable;
    std::uintmax_t bytes = 0;
};

// The files each source matches, looked up once however many lines name them.
class SourceLookup {
public:
    explicit SourceLookup(fs::path data_directory) : m_data_directory(std::move(data_directory)) {}

    // The key lower-cases both folder and pattern, so sources that differ only in letter case
    // share one entry and the disk is read once for them. The returned reference points into a
    // std::map, whose elements stay in place when later look-ups insert, so references handed out
    // earlier stay valid.
    const SourceFiles& find(const CopySource& source) {
        const std::string key = ascii_lower(source.folder) + "\\" + ascii_lower(source.pattern);
        const auto known = m_found.find(key);
        if (known != m_found.end()) {
            return known->second;
        }
        SourceFiles found;
        // A folder that does not resolve, or is not a folder, leaves every field at its default:
        // folder_found is false and there are no files.
        if (const std::optional<fs::path> folder =
                resolve_dos_path(m_data_directory, source.folder);
            folder && is_folder(*folder)) {
            found.folder_found = true;
            std::error_code error;
            // The iterator is built only to learn whether the folder can be listed. Its entries
            // are never walked.
            const fs::directory_iterator entries(*folder, error);
            found.folder_unreadable = static_cast<bool>(error);
            found.files = matching_files(*folder, source.pattern);
            for (const fs::path& file : found.files) {
                found.bytes += size_of(file).value_or(0);
                if (!can_read(file)) {
                    found.unreadable.push_back(file);
                }
            }
        }
        // The key was searched for above and not found, so this emplace always inserts.
        return m_found.emplace(key, std::move(found)).first->second;
    }

private:
    fs::path m_data_directory;
    std::map<std::string, SourceFiles> m_found;
};

// The separator goes only between parts: {"a", "b"} with ", " gives "a, b", and an empty list
// gives "".
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : std::string(separator)) + part;
    }
    return text;
}

// 1 gives "1 file"; 0 and 2 give "0 files" and "2 files".
std::string file_count(std::size_t files) {
    return std::to_string(files) + (files == 1 ? " file" : " files");
}

// The checks of a group of copy sources that share a folder: one item for them all.
CheckItem check_sources(std::string subject, const std::vector<CopySource>& sources,
                        SourceLookup& lookup) {
    // The sources' results are merged. The folder counts as found only if every source found it,
    // and as unreadable if any listing failed. Files go into a set, so a file matched by two
    // patterns is counted once. A pattern that matches nothing in a found folder is listed once,
    // however many lines name it.
    std::vector<std::string> empty_patterns;
    std::vector<std::string> unreadable;
    bool folder_unreadable = false;
    std::set<fs::path> files;
    bool folder_found = true;
    for (const CopySource& source : sources) {
        const SourceFiles& found = lookup.find(source);
        folder_found = folder_found && found.folder_found;
        folder_unreadable = folder_unreadable || found.folder_unreadable;
        files.insert(found.files.begin(), found.files.end());
        if (found.folder_found && found.files.empty() &&
            std::find(empty_patterns.begin(), empty_patterns.end(), source.pattern) ==
                empty_patterns.end()) {
            empty_patterns.push_back(source.pattern);
        }
        for (const fs::path& file : found.unreadable) {
            unreadable.push_back(file.filename().string());
        }
    }
    // The order of these tests decides which finding is shown when several apply: an unreadable
    // folder, then unreadable files, are faults; a missing folder, then unmatched patterns, are
    // warnings. For example, 3 files found and no match for "*.DAT" gives "no file matches *.DAT
    // (3 files for the others)".
    if (folder_unreadable) {
        return {CheckMark::Fault, std::move(subject),
                "the folder cannot be read, so its copy lines would find nothing: make it "
                "readable (chmod a+rx)"};
    }
    if (!unreadable.empty()) {
        return {CheckMark::Fault, std::move(subject),
                "cannot read " + joined(unreadable, ", ") +
                    ": the set-up would stop with an error; make them readable (chmod a+r)"};
    }
    if (!folder_found) {
        return {CheckMark::Warning, std::move(subject),
                "folder missing: its copy lines find no file; copy it from the add-on's disk"};
    }
    if (!empty_patterns.empty()) {
        return {CheckMark::Warning, std::move(subject),
                "no file matches " + joined(empty_patterns, ", ") + " (" +
                    file_count(files.size()) + " for the others)"};
    }
    return {CheckMark::Ok, std::move(subject), file_count(files.size())};
}

// Only whether the directory can be listed is tested. A fault here ends check_installation with
// this single item.
CheckItem check_data_directory(const fs::path& data_directory) {
    std::error_code error;
    fs::directory_iterator entries(data_directory, error);
    if (error) {
        return {CheckMark::Fault, "data directory",
                data_directory.string() + " cannot be read: start trevalo in the add-on's folder"};
    }
    return {CheckMark::Ok, "data directory", data_directory.string()};
}

// COMSPEC, when set, carries out every command line: a name that is no program fails them all.
CheckItem check_comspec(const fs::path& data_directory, const std::string& comspec,
                        const HostConventions& host) {
    // A relative name is started from the directory a line runs in: the data directory first.
    const fs::path program = data_directory / comspec;
    // The path was built with std::filesystem's operator/, which returns an absolute right-hand
    // side unchanged. An absolute COMSPEC is therefore checked where it stands, and only a
    // relative one is looked for under the data directory.
    if (!is_program_file(program, host)) {
        return {CheckMark::Fault, "COMSPEC",
                comspec +
                    " is not a program that may be run, so every command line would fail: "
                    "mend the path, or unset COMSPEC for the built-in interpreter"};
    }
    return {CheckMark::Ok, "COMSPEC", "command lines are carried out by " + comspec};
}

// A missing game program is only a warning, because each launch copies a variant's program into
// place.
CheckItem check_game_directory(const fs::path& game_directory) {
    const std::string subject = "game directory";
    const std::optional<fs::path> program = resolve_dos_path(game_directory, game_program);
    if (!program) {
        return {CheckMark::Warning, subject,
                game_directory.string() + " has no " + std::string(game_program) +
                    " yet; each launch puts one in place"};
    }
    return {CheckMark::Ok, subject,
            game_directory.string() + ", with " + std::string(game_program)};
}

// The verdict is written through mark only when it is worse than the caller's starting value; a
// good finding leaves mark as it was. An empty file is caught before classify_program sees it. An
// unknown size is an empty optional, which never equals 0, so it falls through to the
// classification.
std::string program_finding(const fs::path& program, const CheckEnvironment& environment,
                            CheckMark& mark) {
    if (size_of(program) == 0) {
        mark = CheckMark::Warning;
        return "an empty file, neither a DOS program nor one of this system: is it the right file?";
    }
    // For a DOS program, COMSPEC is tried before an emulator. With neither, the emulator look-up's
    // own reason is shown when it gave one, and otherwise the host's advice.
    switch (classify_program(program, environment.host.native_format)) {
        case ProgramKind::Dos:
            if (environment.comspec) {
                return "DOS program, started through COMSPEC (" + *environment.comspec + ")";
            }
            if (environment.emulator) {
                return "DOS program, started in " + environment.emulator->string();
            }
            mark = CheckMark::Fault;
            if (!environment.emulator_problem.empty()) {
                return environment.emulator_problem;
            }
            return "DOS program and no DOS emulator to start it: " +
                   std::string(environment.host.emulator_advice) +
                   " or name it in TREVALO_EMULATOR";
        // A program of this system also has to pass is_program_file under the host's conventions.
        // If it fails, the finding names the file to make runnable.
        case ProgramKind::Native:
            if (!is_program_file(program, environment.host)) {
                mark = CheckMark::Fault;
                return "a program of this system that may not be run: chmod +x " + program.string();
            }
            return "a program of this system";
    }
    return {};
}

// variant_program gives the same name the launcher copies, so each variant is looked for where a
// launch will look. A missing or unreadable program is a fault, because that mode's launch is
// refused or fails. Otherwise program_finding decides, starting from Ok.
CheckItem check_variant(const fs::path& game_directory, LaunchVariant variant,
                        const CheckEnvironment& environment) {
    const std::string_view dos_name = variant_program(variant);
    // variant_names is indexed by the variant's number, so its order must follow LaunchVariant.
    const std::string mode(variant_names[static_cast<std::size_t>(variant)]);
    CheckItem item{CheckMark::Ok, std::string(dos_name), {}};
    const std::optional<fs::path> program = resolve_dos_path(game_directory, dos_name);
    if (!program || !is_file(*program)) {
        item.mark = CheckMark::Fault;
        item.finding =
            "missing: the " + mode + " launch will be refused; copy it from the add-on's disk";
        return item;
    }
    if (!can_read(*program)) {
        item.mark = CheckMark::Fault;
        item.finding =
            "cannot be read: the " + mode + " launch would fail; chmod a+r " + program->string();
        return item;
    }
    item.finding = program_finding(*program, environment, item.mark);
    return item;
}

// Text gets no description. check_intro returns a warning for Text before this description would
// be used.
std::string_view mode_description(DisplayMode mode) {
    switch (mode) {
        case DisplayMode::Text:
            return "";
        case DisplayMode::Vga11h:
            return "640 x 480 in 2 colours";
        case DisplayMode::Vga12h:
            return "640 x 480 in 16 colours";
        case DisplayMode::Vga13h:
            return "320 x 200 in 256 colours";
    }
    return "";
}

// The picture is drawn on a Console with a headless frontend. This tells the check which mode and
// compression the viewer would use, without showing anything. A Text outcome means no picture, and
// header_known separates a depth the viewer cannot draw from a header it cannot read.
CheckItem check_intro(const fs::path& data_directory) {
    const std::string subject(intro_picture);
    const fs::path path = find_ignoring_letter_case(data_directory / intro_picture);
    if (!is_file(path)) {
        return {CheckMark::Warning, subject,
                "missing: the intro shows a blank screen; copy it from the add-on's disk"};
    }
    const std::unique_ptr<FilePictureBytes> bytes = FilePictureBytes::open(path);
    // Opening through FilePictureBytes and the plain read test must both succeed. If either fails,
    // the same warning is given.
    if (!bytes || !can_read(path)) {
        return {CheckMark::Warning, subject,
                "cannot be read: the intro shows a blank screen; chmod a+r " + path.string()};
    }
    HeadlessFrontend frontend;
    Console console(frontend);
    const PictureOutcome outcome = draw_picture(console, *bytes);
    const std::string label =
        outcome.label.empty() ? "" : ", compression \"" + std::string(outcome.label) + "\"";
    if (outcome.mode == DisplayMode::Text) {
        return {CheckMark::Warning, subject,
                std::string(outcome.header_known ? "a depth the viewer does not draw"
                                                 : "a header the viewer does not read") +
                    label + ": the intro shows no picture"};
    }
    return {CheckMark::Ok, subject,
            path.filename().string() + " shown in " + std::string(mode_description(outcome.mode)) +
                label};
}

std::string squadron_subject(const SetupParameters& setup, std::string_view folder) {
    return "squadron " + std::string(setup.code) + " (" + std::string(folder) + ")";
}

// The squadron's folder, its copy lines' files, and its marker file.
CheckItem check_squadron(const fs::path& data_directory, const SetupParameters& setup,
                         SourceLookup& lookup) {
    std::vector<std::string> lines = file_copy_lines(setup);
    for (std::string& line : slot_restore_lines(setup.slot_folder)) {
        lines.push_back(std::move(line));
    }
    std::vector<CopySource> sources;
    for (const std::string& line : lines) {
        if (std::optional<CopySource> source = copy_source(line);
            source && is_squadron_folder(source->folder)) {
            sources.push_back(std::move(*source));
        }
    }
    const std::string folder = sources.empty() ? std::string() : sources.front().folder;
    CheckItem item = check_sources(squadron_subject(setup, folder), sources, lookup);
    // The marker is looked at only when the files were Ok. It can lower the mark to a warning or a
    // fault, and it extends the finding: for example, "12 files" becomes "12 files, marker X.txt"
    // when that marker is readable and not empty.
    if (item.mark != CheckMark::Ok || sources.empty()) {
        return item;
    }
    const std::string marker = std::string(setup.marker_name) + ".txt";
    const std::optional<fs::path> marker_path =
        resolve_dos_path(data_directory, folder + "\\" + marker);
    if (!marker_path) {
        item.mark = CheckMark::Warning;
        item.finding += "; no marker " + marker + ", so it is set up afresh every time";
    } else if (!can_read(*marker_path)) {
        item.mark = CheckMark::Fault;
        item.finding +=
            "; marker " + marker + " cannot be read: chmod a+r " + marker_path->string();
    } else if (size_of(*marker_path).value_or(0) == 0) {
        item.mark = CheckMark::Warning;
        item.finding += "; marker " + marker + " is empty, so it is set up afresh every time";
    } else {
        item.finding += ", marker " + marker;
    }
    return item;
}

// The folders outside sqn\ that the set-up's and the phases' copy lines read, in their order.
std::vector<std::vector<CopySource>> shared_sources(const std::vector<SetupParameters>& setups) {
    std::vector<std::string> lines;
    for (const SetupParameters& setup : setups) {
        std::vector<std::string> setup_lines = file_copy_lines(setup);
        lines.insert(lines.end(), setup_lines.begin(), setup_lines.end());
    }
    for (const std::string_view line : all_phase_command_lines()) {
        lines.emplace_back(line);
    }
    std::vector<std::vector<CopySource>> groups;
    for (const std::string& line : lines) {
        std::optional<CopySource> source = copy_source(line);
        if (!source || is_squadron_folder(source->folder)) {
            continue;
        }
        // Groups are matched by folder with same_name, and within a group each pattern is kept
        // once. A folder named by many lines therefore becomes one item. Groups keep the order in
        // which their folders first appear, and the items are listed in that order.
        const auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& members) {
            return same_name(members.front().folder, source->folder);
        });
        if (group == groups.end()) {
            groups.push_back({*source});
        } else if (std::none_of(group->begin(), group->end(), [&](const CopySource& member) {
                       return same_name(member.pattern, source->pattern);
                   })) {
            group->push_back(*source);
        }
    }
    return groups;
}

// Adds up the cached byte counts of each copy line's source; lines that are not copies add
// nothing. Two lines that name the same source count its bytes twice.
std::uintmax_t bytes_of(const std::vector<std::string>& lines, SourceLookup& lookup) {
    std::uintmax_t bytes = 0;
    for (const std::string& line : lines) {
        if (const std::optional<CopySource> source = copy_source(line)) {
            bytes += lookup.find(*source).bytes;
        }
    }
    return bytes;
}

// Below one MiB the size is rounded up to whole KiB: 1500 bytes gives (1500 + 1023) / 1024 = 2
// KiB. From one MiB up it is rounded down to whole MiB: 3,000,000 bytes gives 2 MiB.
std::string megabytes(std::uintmax_t bytes) {
    constexpr std::uintmax_t bytes_per_kilobyte = 1024;
    if (bytes < bytes_per_kilobyte * bytes_per_kilobyte) {
        return std::to_string((bytes + bytes_per_kilobyte - 1) / bytes_per_kilobyte) + " KiB";
    }
    return std::to_string(bytes / bytes_per_kilobyte / bytes_per_kilobyte) + " MiB";
}

// The largest set-up copies a squadron's files, a phase's and a variant's KOV.EXE at once.
CheckItem check_free_space(const fs::path& game_directory,
                           const std::vector<SetupParameters>& setups, SourceLookup& lookup,
                           const CheckEnvironment& environment) {
    // Three maxima are taken separately and then added: the largest squadron set-up, the largest
    // single phase line and the largest variant program. For example, 5 MiB, 2 MiB and 1 MiB give
    // a need of 8 MiB.
    std::uintmax_t squadron_bytes = 0;
    for (const SetupParameters& setup : setups) {
        squadron_bytes = std::max(squadron_bytes, bytes_of(file_copy_lines(setup), lookup));
    }
    std::uintmax_t phase_bytes = 0;
    for (const std::string_view line : all_phase_command_lines()) {
        phase_bytes = std::max(phase_bytes, bytes_of({std::string(line)}, lookup));
    }
    std::uintmax_t program_bytes = 0;
    for (std::size_t variant = 0; variant < launch_variant_count; ++variant) {
        if (const std::optional<fs::path> program = resolve_dos_path(
                game_directory, variant_program(static_cast<LaunchVariant>(variant)))) {
            program_bytes = std::max(program_bytes, size_of(*program).value_or(0));
        }
    }
    const std::uintmax_t needed = squadron_bytes + phase_bytes + program_bytes;
    std::uintmax_t available = 0;
    // A figure given in the environment is used as it stands. Otherwise std::filesystem::space is
    // asked about the game directory, and a failure there is only a warning that still states the
    // need.
    if (environment.available_bytes) {
        available = *environment.available_bytes;
    } else {
        std::error_code error;
        available = fs::space(game_directory, error).available;
        if (error) {
            return {CheckMark::Warning, "free space",
                    "cannot be told (" + error.message() + "); the largest set-up copies " +
                        megabytes(needed)};
        }
    }
    if (available < needed) {
        return {CheckMark::Fault, "free space",
                megabytes(available) + " free, the largest set-up copies " + megabytes(needed) +
                    ": make room on the game's disk"};
    }
    return {CheckMark::Ok, "free space",
            megabytes(available) + " free, the largest set-up copies " + megabytes(needed)};
}

}  // namespace

std::vector<CheckItem> check_installation(const fs::path& data_directory,
                                          const CheckEnvironment& environment) {
    std::vector<CheckItem> items;
    // The data directory is always the first item. If it cannot be listed, nothing else is looked
    // at.
    items.push_back(check_data_directory(data_directory));
    if (items.back().mark == CheckMark::Fault) {
        return items;
    }
    // The launcher moves to ".." of the data directory: the game directory is its parent.
    const fs::path game_directory = data_directory.parent_path();
    // COMSPEC is checked only when it is set.
    if (environment.comspec) {
        items.push_back(check_comspec(data_directory, *environment.comspec, environment.host));
    }
    items.push_back(check_game_directory(game_directory));
    for (std::size_t variant = 0; variant < launch_variant_count; ++variant) {
        items.push_back(
            check_variant(game_directory, static_cast<LaunchVariant>(variant), environment));
    }
    items.push_back(check_intro(data_directory));

    // One lookup serves the shared-folder items, the squadron items and the free-space sum, so
    // each source is read from disk only once.
    const std::vector<SetupParameters> setups = every_squadron_setup();
    SourceLookup lookup(data_directory);
    bool any_folder_found = false;
    for (const std::vector<CopySource>& group : shared_sources(setups)) {
        items.push_back(check_sources(group.front().folder, group, lookup));
        // This reads the cached result of the group's first source, which check_sources has just
        // looked up, so no folder is read again.
        any_folder_found = any_folder_found || lookup.find(group.front()).folder_found;
    }
    for (const SetupParameters& setup : setups) {
        items.push_back(check_squadron(data_directory, setup, lookup));
    }
    // Not one of the add-on's folders: most likely the check was started in the wrong folder.
    if (!any_folder_found) {
        // items.front() is the data-directory item, which was pushed first. Its Ok mark becomes a
        // warning, and the question is appended to its finding, which is the path.
        items.front().mark = CheckMark::Warning;
        items.front().finding += " holds none of the add-on's folders: is it the data directory?";
    }
    items.push_back(check_free_space(game_directory, setups, lookup, environment));
    return items;
}

std::string check_line(const CheckItem& item) {
    // The array is indexed by the mark's value: Ok 0, Warning 1, Fault 2, in CheckMark's order.
    // Each mark is padded to nine characters so the subjects line up.
    constexpr std::array<std::string_view, 3> marks = {"ok       ", "warning  ", "fault    "};
    return std::string(marks[static_cast<std::size_t>(item.mark)]) + item.subject + ": " +
           item.finding;
}

std::string check_summary(const std::vector<CheckItem>& items) {
    // The counts are indexed the same way as the marks. For example, 12 items with one warning and
    // no fault give "12 items: 11 ok, 1 warning, 0 faults; the installation is ready to run". "ok"
    // is never made plural.
    std::array<std::size_t, 3> counts{};
    for (const CheckItem& item : items) {
        ++counts[static_cast<std::size_t>(item.mark)];
    }
    const auto counted = [](std::size_t count, std::string_view name) {
        return std::to_string(count) + " " + std::string(name) + (count == 1 ? "" : "s");
    };
    std::string summary = counted(items.size(), "item") + ": " + std::to_string(counts[0]) +
                          " ok, " + counted(counts[1], "warning") + ", " +
                          counted(counts[2], "fault");
    summary +=
        counts[2] == 0 ? "; the installation is ready to run" : "; mend the faults before a run";
    return summary;
}

ExitStatus check_exit_status(const std::vector<CheckItem>& items) {
    // Only a fault changes the status; warnings alone still end in Success.
    const bool any_fault = std::any_of(items.begin(), items.end(), [](const CheckItem& item) {
        return item.mark == CheckMark::Fault;
    });
    return any_fault ? ExitStatus::Refused : ExitStatus::Success;
}

}  // namespace trevalo
