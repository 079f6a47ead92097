// The trevalo command line: the option table, what goes with what, and the answers read into the
// catalogue's own terms before any flow sees them.
#include "app/program_request.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "console/exit_status.hpp"
#include "console/strings.hpp"
#include "platform/command_options.hpp"
#include "squadron/catalogue.hpp"
#include "squadron/phase_selection.hpp"

namespace trevalo {
namespace {

// The options, in the order --help lists them and messages name them; a new option needs a row
// here, a line in usage_text, the manual page and the shell completion.
enum class Option : std::uint8_t {
    // Each enumerator is the index of its row in options below, Help 0 to DryRun 12. dashed,
    // gather and GivenOptions all index by it, and the static_assert checks only the count, so the
    // two orders must be kept alike by hand.
    Help,
    Version,
    List,
    Check,
    Restore,
    Directory,
    Open,
    Squadron,
    Phase,
    Day,
    Night,
    NoLaunch,
    // DryRun is last, so the assertion below takes the table size as DryRun + 1; a new last option
    // means changing that assertion too.
    DryRun,
};
// clang-format off
constexpr std::array<CommandOption, 13> options = {{
    {.long_name = "help",      .short_name = 'h'},
    {.long_name = "version"},
    {.long_name = "list"},
    {.long_name = "check"},
    {.long_name = "restore"},
    {.long_name = "directory", .short_name = 'C', .takes_value = true},
    {.long_name = "open",                         .takes_value = true},
    {.long_name = "squadron",                     .takes_value = true},
    {.long_name = "phase",                        .takes_value = true},
    {.long_name = "day"},
    {.long_name = "night"},
    {.long_name = "no-launch"},
    {.long_name = "dry-run"},
}};
// clang-format on
static_assert(options.size() == static_cast<std::size_t>(Option::DryRun) + 1);

// The jobs that stand alone (apart from -C, and --dry-run with --restore), in the table's order.
constexpr std::array<std::pair<Option, ProgramJob>, 5> job_options = {{
    {Option::Help, ProgramJob::Help},
    {Option::Version, ProgramJob::Version},
    {Option::List, ProgramJob::List},
    {Option::Check, ProgramJob::Check},
    {Option::Restore, ProgramJob::Restore},
}};

// Returned by usage_text. The numbers 0 and 3 in it are tied to the exit statuses by the assertion
// after it.
constexpr std::string_view usage =
    "Usage: trevalo [-C DIR] [--open day|night | --squadron CODE [--phase 1|2|3] [--day|--night]]\n"
    "               [--no-launch] [--dry-run]\n"
    "       trevalo [-C DIR] --list | --check | --restore [--dry-run] | --help | --version\n"
    "The mission manager of the Trevalo campaign for KOV. Start it with no arguments in the\n"
    "add-on's data directory (the TREVALO folder of the game directory).\n"
    "\n"
    "  -C, --directory DIR  run in DIR, as if started there\n"
    "  --open day|night     play open daytime or night-time mode at once: no intro, no menu\n"
    "  --squadron CODE      fly the unit of this code (19, II8, JG52 ... as --list shows them),\n"
    "                       from its history page on\n"
    "  --phase 1|2|3        with --squadron: this operation phase, without the phase page\n"
    "  --day, --night       with --squadron: the answer to No.110's and No.103's question\n"
    "  --no-launch          put everything in place, KOV.EXE included, but do not start the game\n"
    "  --dry-run            go through the pages but change nothing and start nothing, then print\n"
    "                       every change the run (or --restore) would make\n"
    "  --list               list the twenty units: side, code, name, whether they ask day or\n"
    "                       night, whether their files are in place (tab-separated)\n"
    "  --check              check the installation around the data directory and exit:\n"
    "                       0 when nothing is wrong, 3 when a run would fail\n"
    "  --restore            put back the game's and the add-on's files that runs replaced, "
    "deleted\n"
    "                       or renamed (kept in ORIGINAL\\), remove the files they added, and "
    "exit:\n"
    "                       0 when all was restored, 3 when a file changed since was left alone\n"
    "  -h, --help           show this help and exit\n"
    "  --version            show the version and exit\n"
    "\n"
    "See trevalo(6) for the environment variables, the files and the exit statuses.\n";

// The usage names the statuses of --check and --restore by their numbers.
static_assert(exit_code(ExitStatus::Success) == 0 && exit_code(ExitStatus::Refused) == 3);

// Always the long form: Option::Directory gives "--directory" even when -C was typed.
std::string dashed(Option option) {
    return "--" + std::string(options[static_cast<std::size_t>(option)].long_name);
}

std::string not_together(Option first, Option second) {
    return dashed(first) + " and " + dashed(second) + " do not go together";
}

// What the command line gave, before it is judged.
struct GivenOptions {
    // count keeps every repeat so run_conflict can refuse a second --open. value keeps only the
    // last value, and directories keeps every -C value in the order given, so -C a -C b gives a
    // then b.
    std::array<int, options.size()> count{};
    std::array<std::string, options.size()> value;  // the last value given
    std::vector<std::string> directories;

    bool has(Option option) const { return count[static_cast<std::size_t>(option)] > 0; }
    const std::string& value_of(Option option) const {
        return value[static_cast<std::size_t>(option)];
    }
};

// A linear search of the table by long name; a name not in it gives nullopt.
std::optional<Option> option_named(const char* long_name) {
    for (std::size_t row = 0; row < options.size(); ++row) {
        if (std::string_view(options[row].long_name) == long_name) {
            return static_cast<Option>(row);
        }
    }
    return std::nullopt;
}

// Options whose name is not in the table are skipped rather than reported.
GivenOptions gather(const ParsedCommand& parsed) {
    GivenOptions given;
    for (const CommandOptionValue& each : parsed.options) {
        const std::optional<Option> option = option_named(each.long_name);
        if (!option) {
            continue;
        }
        const auto row = static_cast<std::size_t>(*option);
        ++given.count[row];
        given.value[row] = each.value;
        if (*option == Option::Directory) {
            given.directories.push_back(each.value);
        }
    }
    return given;
}

// The first option of the list that was given; nullopt for none.
std::optional<Option> first_given(const GivenOptions& given, std::span<const Option> list) {
    for (const Option option : list) {
        if (given.has(option)) {
            return option;
        }
    }
    return std::nullopt;
}

// A standing-alone job with another job, or with an option of a run.
std::string job_conflict(const GivenOptions& given, ProgramJob& job) {
    // Scans job_options in table order and reports the second job found with the first, so --check
    // --list reads "--list and --check go one at a time". job is set to the first job found, and
    // is left unchanged when there is none.
    std::optional<Option> job_option;
    for (const auto& [option, its_job] : job_options) {
        if (!given.has(option)) {
            continue;
        }
        if (job_option) {
            return dashed(*job_option) + " and " + dashed(option) + " go one at a time";
        }
        job_option = option;
        job = its_job;
    }
    // With no standing-alone job, the run options are left to run_conflict.
    if (!job_option) {
        return {};
    }
    constexpr std::array run_options = {Option::Open,  Option::Squadron, Option::Phase, Option::Day,
                                        Option::Night, Option::NoLaunch, Option::DryRun};
    for (const Option option : run_options) {
        // Only --dry-run with --restore passes. -C is not in run_options, so it goes with any job.
        const bool allowed = option == Option::DryRun && job == ProgramJob::Restore;
        if (given.has(option) && !allowed) {
            return not_together(*job_option, option);
        }
    }
    return {};
}

// The options of a run among themselves.
std::string run_conflict(const GivenOptions& given) {
    // --open, --squadron and --phase may come once. --day, --night, --no-launch and --dry-run may
    // repeat, and repeated -C folders are each entered in turn.
    constexpr std::array once = {Option::Open, Option::Squadron, Option::Phase};
    for (const Option option : once) {
        if (given.count[static_cast<std::size_t>(option)] > 1) {
            return dashed(option) + " is given twice";
        }
    }
    // The checks run in this order, so with several faults only the first is reported.
    if (given.has(Option::Open) && given.has(Option::Squadron)) {
        return not_together(Option::Open, Option::Squadron);
    }
    if (given.has(Option::Day) && given.has(Option::Night)) {
        return not_together(Option::Day, Option::Night);
    }
    constexpr std::array unit_answers = {Option::Phase, Option::Day, Option::Night};
    // Names the first of --phase, --day and --night given, so --night alone gives "--night needs
    // --squadron".
    if (const auto answer = first_given(given, unit_answers);
        answer && !given.has(Option::Squadron)) {
        return dashed(*answer) + " needs --squadron";
    }
    return {};
}

// --open's value: the mode it starts.
std::string read_open_mode(const std::string& value, RunRequest& run) {
    // Compared ignoring case, so "Night" or "DAY" is accepted.
    if (same_ignoring_case(value, "day")) {
        run.open_mode = LaunchVariant::OpenDaytime;
    } else if (same_ignoring_case(value, "night")) {
        run.open_mode = LaunchVariant::OpenNightTime;
    } else {
        return "--open takes day or night, not '" + value + "'";
    }
    return {};
}

// --squadron's code, --phase and --day or --night, as the unit's flow will take them.
std::string read_unit_answers(const GivenOptions& given, RunRequest& run) {
    // run_conflict has already refused a second --squadron, so the last value is the only one.
    const std::string& code = given.value_of(Option::Squadron);
    run.squadron = find_unit_by_code(code);
    if (run.squadron == nullptr) {
        return "no unit has the code '" + code + "' (trevalo --list shows them)";
    }
    if (given.has(Option::Phase)) {
        const std::string& phase = given.value_of(Option::Phase);
        // Takes exactly one decimal digit that phase_exists accepts; "12", "x" and an empty value
        // fail. The digit becomes its number, as '2' - '0' = 2.
        if (phase.size() != 1 || phase[0] < '0' || phase[0] > '9' ||
            !phase_exists(phase[0] - '0')) {
            return "--phase takes 1, 2 or 3, not '" + phase + "'";
        }
        run.answers.phase = phase[0] - '0';
    }
    // --day is looked at first, but run_conflict has already refused both together.
    const std::optional<Option> start = given.has(Option::Day)     ? std::optional(Option::Day)
                                        : given.has(Option::Night) ? std::optional(Option::Night)
                                                                   : std::nullopt;
    if (!start) {
        return {};
    }
    // Only a unit that flew by day and by night asks; the others always fly as their row says.
    if (run.squadron->flow() != SquadronFlow::DayOrNight) {
        // The refusal names the unit's fixed time from its launch variant: night only for
        // SquadronNightTime, and day for any other.
        const bool by_night = run.squadron->launch == LaunchVariant::SquadronNightTime;
        return dashed(*start) + ": " + unit_title(*run.squadron) + " (" +
               std::string(run.squadron->code()) +
               ") never asks day or night; it always flies by " + (by_night ? "night" : "day");
    }
    run.answers.start_mode = *start == Option::Day ? StartMode::Day : StartMode::Night;
    return {};
}

// Conflicts are checked first, and job_conflict may already have set request.job even when it
// returns an error. --open and --squadron exclude each other there, so at most one of the two
// readers runs.
std::string read_request(const GivenOptions& given, ProgramRequest& request) {
    if (std::string error = job_conflict(given, request.job); !error.empty()) {
        return error;
    }
    if (std::string error = run_conflict(given); !error.empty()) {
        return error;
    }
    request.directories = given.directories;
    request.dry_run = given.has(Option::DryRun);
    RunRequest& run = request.run;
    // --no-launch leaves the game for the caller to start; without it the game is started.
    run.game_start = given.has(Option::NoLaunch) ? GameStart::LeaveToCaller : GameStart::Start;
    if (given.has(Option::Open)) {
        return read_open_mode(given.value_of(Option::Open), run);
    }
    if (given.has(Option::Squadron)) {
        return read_unit_answers(given, run);
    }
    return {};
}

}  // namespace

// The parser's error comes first, then the first operand, so "trevalo foo" gives "unexpected
// argument 'foo'". Only a clean line is gathered and judged, and an empty error means request
// holds the result.
ReadRequest read_program_request(int argc, char** argv) {
    ReadRequest read;
    const ParsedCommand parsed = parse_command_options(argc, argv, options);
    read.error = parsed.error;
    if (read.error.empty() && !parsed.operands.empty()) {
        read.error = "unexpected argument '" + parsed.operands.front() + "'";
    }
    if (read.error.empty()) {
        read.error = read_request(gather(parsed), read.request);
    }
    return read;
}

std::string_view usage_text() {
    return usage;
}

// The long names in table order, help first, without dashes.
std::vector<std::string_view> option_names() {
    std::vector<std::string_view> names;
    names.reserve(options.size());
    for (const CommandOption& option : options) {
        names.emplace_back(option.long_name);
    }
    return names;
}

}  // namespace trevalo
