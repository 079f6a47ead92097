// This process's number, and whether another process is still running: a dry run names its scratch
// folder after its process, and a folder whose process has ended was left by a run that was killed.
#pragma once

namespace trevalo {

int current_process_id();

// Whether a process of this number exists now (another user's counts too).
bool process_is_running(int process_id);

}  // namespace trevalo
