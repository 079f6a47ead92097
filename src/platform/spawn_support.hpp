// The two steps of starting a program that differ between systems: a pipe whose ends the program
// does not inherit, and starting the program in a folder of its own.
#pragma once

#include <spawn.h>

#include "platform/descriptor.hpp"

namespace trevalo {

// Opens a pipe whose ends close when a program is started; false with errno set when it fails.
bool open_private_pipe(Descriptor& read_end, Descriptor& write_end);

// Adds the change into the folder to the program's start; 0 or an error number.
int add_working_directory(posix_spawn_file_actions_t& actions, const char* folder);

}  // namespace trevalo
