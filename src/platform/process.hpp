// Starting programs on this system, for the shell services.
#pragma once

#include "shell/process_runner.hpp"

namespace trevalo {

class SystemProcessRunner final : public ProcessRunner {
public:
    ProcessOutcome run(const ProcessRequest& request) override;
};

}  // namespace trevalo
