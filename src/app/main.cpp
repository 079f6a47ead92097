// The trevalo program: with no arguments it takes over the terminal and runs the mission manager in
// the working directory; its options start a mode or a unit at once, plan a run without changing
// anything, list the units, check the installation, or put back the originals kept there.
#include <cstdio>

#include "app/program_jobs.hpp"
#include "app/program_request.hpp"
#include "console/exit_status.hpp"

int main(int argc, char** argv) {
    trevalo::ReadRequest read = trevalo::read_program_request(argc, argv);
    if (!read.error.empty()) {
        std::fprintf(stderr, "trevalo: %s\nTry 'trevalo --help' for more information.\n",
                     read.error.c_str());
        return trevalo::exit_code(trevalo::ExitStatus::Usage);
    }
    return trevalo::run_program_request(read.request);
}
