// The jobs of the trevalo command: each takes over the terminal or prints its lines, and turns what
// happened into the exit status.
#include "app/program_jobs.hpp"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/dry_run.hpp"
#include "app/installation_check.hpp"
#include "app/launcher.hpp"
#include "app/originals_report.hpp"
#include "app/system_setup.hpp"
#include "app/unit_list.hpp"
#include "console/exit_status.hpp"
#include "originals/leftovers.hpp"
#include "platform/file_copy.hpp"
#include "platform/host.hpp"
#include "platform/terminal_frontend.hpp"
#include "squadron/catalogue.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

void print_lines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        std::printf("%s\n", line.c_str());
    }
}

void print_leftovers(const std::vector<std::string>& leftovers) {
    for (const std::string& leftover : leftovers) {
        std::fprintf(stderr, "trevalo: left by an earlier run: %s\n", leftover.c_str());
    }
}

// Moves the working directory through the -C folders in turn, each taken from the one before.
// The place the job then runs in; nothing, with the line that says why, when a folder is not
// there or the working directory cannot be found.
std::optional<RunPlace> enter_directories(const std::vector<std::string>& directories,
                                          std::string& error) {
    std::error_code system_error;
    RunPlace place;
    place.start_folder = fs::current_path(system_error);
    for (const std::string& directory : directories) {
        if (!system_error) {
            fs::current_path(fs::path(directory), system_error);
        }
        if (system_error) {
            error = "-C " + directory + ": " + system_error.message();
            return std::nullopt;
        }
    }
    place.data_directory = fs::current_path(system_error);
    if (system_error) {
        error = "the working directory cannot be found: " + system_error.message();
        return std::nullopt;
    }
    return place;
}

// The end of a run on standard error, once the terminal is given back: what was put right first,
// the report, and a day or night given that the unit's flow never asked for.
void report_run_end(const ProgramEnd& end, const RunRequest& request,
                    const std::vector<std::string>& leftovers) {
    print_leftovers(leftovers);
    if (!end.message.empty()) {
        std::fprintf(stderr, "trevalo: %s\n", end.message.c_str());
    }
    if (end.exit_status == ExitStatus::Success && end.message.empty() &&
        request.answers.start_mode && !request.answers.start_mode_asked) {
        const bool night = request.answers.start_mode == StartMode::Night;
        std::fprintf(stderr,
                     "trevalo: --%s was not needed: %s was set up afresh, and a fresh set-up "
                     "always starts with its first mission, by day\n",
                     night ? "night" : "day", unit_title(*request.squadron).c_str());
    }
}

int run_mission_manager(RunRequest& request, const RunPlace& place) {
    // A run that was killed may have left KOV.EXE aside or a copy's temporary file: put right
    // first.
    const std::vector<std::string> leftovers = clear_leftovers(place.data_directory, game_program);
    std::string error;
    ExitStatus exit_status = ExitStatus::Success;
    auto frontend = TerminalFrontend::open(error, exit_status);
    if (!frontend) {
        std::fprintf(stderr, "trevalo: %s\n", error.c_str());
        return exit_code(exit_status);
    }
    Console console(*frontend);
    auto shell = make_system_shell(console, place.start_folder);
    const ProgramEnd end = run_program(console, *shell, request);
    frontend->close();
    report_run_end(end, request, leftovers);
    return exit_code(end.exit_status);
}

int run_dry_run(RunRequest& request, const RunPlace& place) {
    std::string error;
    ExitStatus exit_status = ExitStatus::Success;
    auto frontend = TerminalFrontend::open(error, exit_status);
    if (!frontend) {
        std::fprintf(stderr, "trevalo: %s\n", error.c_str());
        return exit_code(exit_status);
    }
    const std::unique_ptr<ScratchCopy> scratch = make_scratch_copy(place, error);
    if (!scratch) {
        frontend->close();
        std::fprintf(stderr, "trevalo: --dry-run: %s\n", error.c_str());
        return exit_code(ExitStatus::Failure);
    }
    Console console(*frontend);
    const DryRunOutcome outcome = plan_run(console, request, place, *scratch);
    frontend->close();
    print_lines(dry_run_lines(outcome, place));
    report_run_end(outcome.end, request, {});
    return exit_code(outcome.end.exit_status);
}

int run_list(const RunPlace& place) {
    print_lines(unit_list_lines(place.data_directory));
    return exit_code(ExitStatus::Success);
}

int run_check(const RunPlace& place) {
    // The emulator DOS programs would be started in, looked up as the launch looks it up.
    EmulatorChoice emulator = choose_emulator(emulator_settings(place.start_folder), "it");
    const CheckEnvironment environment{
        .comspec = resolved_comspec(place.start_folder),
        .emulator = emulator.command ? std::optional(emulator.command->program) : std::nullopt,
        .emulator_problem = std::move(emulator.problem),
        .available_bytes = std::nullopt,
        .host = this_host_conventions()};
    std::vector<CheckItem> items = check_installation(place.data_directory, environment);
    items.push_back(kept_originals_item(count_kept_originals(place.data_directory)));
    for (const CheckItem& item : items) {
        std::printf("%s\n", check_line(item).c_str());
    }
    std::printf("%s\n", check_summary(items).c_str());
    return exit_code(check_exit_status(items));
}

int run_restore(const RunPlace& place) {
    // A run killed in the middle of a copy leaves the copy's temporary file, and one killed in a
    // launch KOV.EXE aside: put right first, as a run does, so the trees end as they began.
    const std::vector<std::string> leftovers = clear_leftovers(place.data_directory, game_program);
    SystemFileCopier copier;
    const RestoreReport report = restore_originals(place.data_directory, copier);
    std::fputs(restore_report_text(report).c_str(), stdout);
    print_leftovers(leftovers);
    return exit_code(restore_exit_status(report));
}

int run_restore_dry_run(const RunPlace& place) {
    std::string error;
    const std::unique_ptr<ScratchCopy> scratch = make_scratch_copy(place, error);
    if (!scratch) {
        std::fprintf(stderr, "trevalo: --dry-run: %s\n", error.c_str());
        return exit_code(ExitStatus::Failure);
    }
    const RestorePlan plan = plan_restore(place, *scratch);
    print_lines(plan.lines);
    return exit_code(plan.exit_status);
}

}  // namespace

int run_program_request(ProgramRequest& request) {
    if (request.job == ProgramJob::Help) {
        std::fputs(usage_text().data(), stdout);
        return exit_code(ExitStatus::Success);
    }
    if (request.job == ProgramJob::Version) {
        std::printf("trevalo %s\n", TREVALO_VERSION);
        return exit_code(ExitStatus::Success);
    }
    std::string error;
    const std::optional<RunPlace> place = enter_directories(request.directories, error);
    if (!place) {
        std::fprintf(stderr, "trevalo: %s\n", error.c_str());
        return exit_code(request.directories.empty() ? ExitStatus::Refused : ExitStatus::Usage);
    }
    switch (request.job) {
        case ProgramJob::List:
            return run_list(*place);
        case ProgramJob::Check:
            return run_check(*place);
        case ProgramJob::Restore:
            return request.dry_run ? run_restore_dry_run(*place) : run_restore(*place);
        case ProgramJob::Run:
        case ProgramJob::Help:
        case ProgramJob::Version:
            break;
    }
    return request.dry_run ? run_dry_run(request.run, *place)
                           : run_mission_manager(request.run, *place);
}

}  // namespace trevalo
