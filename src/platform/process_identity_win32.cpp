// Process numbers on Windows: the process's own, and a handle that is not yet signalled for one
// that is still running.
#include <windows.h>

#include "platform/process_identity.hpp"

namespace trevalo {

int current_process_id() {
    return static_cast<int>(GetCurrentProcessId());
}

bool process_is_running(int process_id) {
    if (process_id <= 0) {
        return false;
    }
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process_id));
    if (process == nullptr) {
        // A process this user may not open exists all the same.
        return GetLastError() == ERROR_ACCESS_DENIED;
    }
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

}  // namespace trevalo
