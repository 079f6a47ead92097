// Starting programs on other POSIX systems: a plain pipe marked close-on-exec afterwards (the
// program is single-threaded, so no other start can slip in between), and the folder change
// under the name the BSDs, macOS and musl also give it (POSIX.1-2024 names it
// posix_spawn_file_actions_addchdir).
#include <fcntl.h>
#include <unistd.h>

#include "platform/spawn_support.hpp"

namespace trevalo {

bool open_private_pipe(Descriptor& read_end, Descriptor& write_end) {
    int ends[2] = {-1, -1};
    if (pipe(ends) != 0) {
        return false;
    }
    read_end.reset(ends[0]);
    write_end.reset(ends[1]);
    return fcntl(read_end.get(), F_SETFD, FD_CLOEXEC) == 0 &&
           fcntl(write_end.get(), F_SETFD, FD_CLOEXEC) == 0;
}

int add_working_directory(posix_spawn_file_actions_t& actions, const char* folder) {
    return posix_spawn_file_actions_addchdir_np(&actions, folder);
}

}  // namespace trevalo
