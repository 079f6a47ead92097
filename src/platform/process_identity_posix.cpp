// Process numbers on POSIX systems: getpid, and kill with no signal to ask whether one exists.
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process_identity.hpp"

namespace trevalo {

int current_process_id() {
    return static_cast<int>(getpid());
}

bool process_is_running(int process_id) {
    // A process of another user answers EPERM: it exists all the same.
    return process_id > 0 && (kill(static_cast<pid_t>(process_id), 0) == 0 || errno == EPERM);
}

}  // namespace trevalo
