// The jobs of the trevalo command, each in the folder -C names: the mission manager (for real or
// as a dry run), the units' list, the installation check and the restore.
#pragma once

#include "app/program_request.hpp"

namespace trevalo {

// Carries the request out and returns the process's exit status; prints to standard output and
// standard error as the job says.
int run_program_request(ProgramRequest& request);

}  // namespace trevalo
