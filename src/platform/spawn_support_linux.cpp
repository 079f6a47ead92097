// Starting programs on Linux: pipe2 opens both ends close-on-exec at once, and glibc's spawn
// actions change the folder.
#include <fcntl.h>
#include <unistd.h>

#include "platform/spawn_support.hpp"

namespace trevalo {

bool open_private_pipe(Descriptor& read_end, Descriptor& write_end) {
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    read_end.reset(ends[0]);
    write_end.reset(ends[1]);
    return true;
}

int add_working_directory(posix_spawn_file_actions_t& actions, const char* folder) {
    return posix_spawn_file_actions_addchdir_np(&actions, folder);
}

}  // namespace trevalo
