// Starting programs on this system, for the shell services.
#pragma once

#include "shell/process_runner.hpp"

namespace trevalo {

// The end of a captured output that is kept: far more than the 24 rows of the text window show.
inline constexpr std::size_t kept_output_bytes = 64 * 1024;

class SystemProcessRunner final : public ProcessRunner {
public:
    ProcessOutcome run(const ProcessRequest& request) override;
};

}  // namespace trevalo
