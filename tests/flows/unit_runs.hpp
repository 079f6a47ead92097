// Every unit on both set-up paths, as cases for the tests that run whole programs on the demo
// campaign; and one run of the program on a copy of it, from the intro with typed answers or with
// the answers given beforehand as the command line gives them.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_flow.hpp"
#include "flows/campaign_run.hpp"
#include "squadron/catalogue.hpp"
#include "support/fake_process_runner.hpp"

namespace trevalo::menus_testing {

struct UnitCase {
    const Squadron* unit = nullptr;
    bool set_up_before = false;  // a first run has set the unit up: its marker is there
    std::optional<StartMode> start_mode =
        std::nullopt;  // the day-or-night answer, for a unit that asks
    int phase = 1;
    bool phase_given = true;  // the phase given beforehand, or typed on the phase page

    std::string name() const {
        std::string text(unit->code());
        text += set_up_before ? ", set up before" : ", set up afresh";
        if (start_mode) {
            text += *start_mode == StartMode::Day ? ", by day" : ", by night";
        }
        text += ", phase " + std::to_string(phase) + (phase_given ? " given" : " typed");
        return text;
    }
    // Whether the unit's flow comes to the day-or-night question.
    bool asks_start_mode() const {
        return set_up_before && unit->flow() == SquadronFlow::DayOrNight;
    }
};

// The twenty units, set up afresh and set up before; a unit that asks day or night both ways when
// it asks, and with an answer it never needs when set up afresh. Phases and whether the phase is
// given vary from case to case.
inline std::vector<UnitCase> every_unit_case() {
    std::vector<UnitCase> cases;
    int count = 0;
    for (const Squadron& unit : squadron_catalogue()) {
        for (const bool set_up_before : {false, true}) {
            std::vector<std::optional<StartMode>> modes = {std::nullopt};
            if (unit.flow() == SquadronFlow::DayOrNight) {
                modes = set_up_before ? std::vector<std::optional<StartMode>>{StartMode::Day,
                                                                              StartMode::Night}
                                      : std::vector<std::optional<StartMode>>{StartMode::Night};
            }
            for (const auto& mode : modes) {
                cases.push_back({.unit = &unit,
                                 .set_up_before = set_up_before,
                                 .start_mode = mode,
                                 .phase = count % 3 + 1,
                                 .phase_given = count % 2 == 0});
                ++count;
            }
        }
    }
    return cases;
}

// One run of the program on the demo campaign in `data_directory`, with the real shell and
// launcher; the game it starts is only recorded.
struct ProgramRun : CampaignRun {
    explicit ProgramRun(const std::filesystem::path& data_directory, bool keep_originals = false)
        : CampaignRun(data_directory, recording_runner(&started), keep_originals) {}

    // A runner that starts nothing and keeps what it was asked to start.
    static std::unique_ptr<ProcessRunner> recording_runner(std::vector<ProcessRequest>* started) {
        auto runner = std::make_unique<testing::FakeProcessRunner>();
        runner->on_run = [started](const ProcessRequest& asked) {
            started->push_back(asked);
            return ProcessOutcome{};
        };
        return runner;
    }

    // From the intro: every answer typed, as a user gives them.
    ProgramEnd through_the_menus(const UnitCase& test) {
        const Squadron& unit = *test.unit;
        typist.key().key().answer(unit.axis() ? "4" : "3").answer(std::string(unit.menu_number()));
        typist.key();  // the history page
        if (test.asks_start_mode()) {
            typist.answer(test.start_mode == StartMode::Night ? "2" : "1");
        }
        typist.answer(std::to_string(test.phase));
        return run_program(console, logged);
    }

    // From the unit's history page: the answers given beforehand, the phase only if the case gives
    // it; only the keys the pages still wait for are typed.
    ProgramEnd with_answers(const UnitCase& test) {
        request.squadron = test.unit;
        request.answers.start_mode = test.start_mode;
        if (test.phase_given) {
            request.answers.phase = test.phase;
        }
        typist.key();  // the history page
        if (!test.phase_given) {
            typist.answer(std::to_string(test.phase));
        }
        return run_program(console, logged, request);
    }

    RunRequest request;
    std::vector<ProcessRequest> started;  // the programs the run started, the game among them
};

// The first run of a case that is set up before: the unit set up in phase 1.
inline void set_up_first(const std::filesystem::path& data_directory, const UnitCase& test) {
    ProgramRun first(data_directory);
    UnitCase setting_up = test;
    setting_up.set_up_before = false;
    setting_up.phase = 1;
    setting_up.phase_given = true;
    (void)first.with_answers(setting_up);
}

}  // namespace trevalo::menus_testing
