// The trevalo command line read into one request: which job, in which folder, and the answers a
// launcher gives in place of the menus; every wrong command line named in one line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_flow.hpp"

namespace trevalo {

enum class ProgramJob : std::uint8_t {
    Run,      // the mission manager, from the intro or from the answers given
    List,     // the twenty units, one line each
    Check,    // the installation check
    Restore,  // the originals put back
    Help,
    Version,
};

struct ProgramRequest {
    ProgramJob job = ProgramJob::Run;
    // The folders of -C/--directory in order, each taken from the one before: the job runs in the
    // last, as if started there.
    std::vector<std::string> directories;
    RunRequest run;        // a run's mode or unit and answers, and whether it starts the game
    bool dry_run = false;  // a run or a restore planned on a scratch copy, changing nothing
};

struct ReadRequest {
    ProgramRequest request;
    std::string error;  // one line when the command line is wrong; nothing else is done then
};

ReadRequest read_program_request(int argc, char** argv);

// What --help prints: every option.
std::string_view usage_text();

// The options' long names, in the order --help lists them.
std::vector<std::string_view> option_names();

}  // namespace trevalo
