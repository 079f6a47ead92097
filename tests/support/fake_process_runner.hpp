// A process runner for tests: records what it was asked to start and answers from a script.
#pragma once

#include <functional>
#include <vector>

#include "shell/process_runner.hpp"

namespace trevalo::testing {

class FakeProcessRunner final : public ProcessRunner {
public:
    std::vector<ProcessRequest> requests;
    // What every run answers unless `on_run` is set.
    ProcessOutcome outcome;
    // Called with each request (e.g. to look at the screen while the program "runs").
    std::function<ProcessOutcome(const ProcessRequest&)> on_run;

    ProcessOutcome run(const ProcessRequest& request) override {
        requests.push_back(request);
        return on_run ? on_run(request) : outcome;
    }
};

}  // namespace trevalo::testing
