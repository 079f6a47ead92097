// The time from start to the game on the demo campaign, the real trevalo in a pseudo-terminal:
// No.19 Squadron in phase 2, set up afresh, through the intro and the menus or with the answers on
// the command line (--squadron 19 --phase 2); as a player who ends every wait with a key at once,
// and as one who lets the timed pauses run out. The clock stops when the stand-in game shows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/pty_session.hpp"
#include "e2e/user_steps.hpp"

namespace trevalo {
namespace {

namespace fs = std::filesystem;
using testing::PtySession;
using testing::VirtualTerminal;

constexpr std::string_view game_shows = "KOV stand-in";

bool shows_text(const VirtualTerminal& terminal, std::string_view text) {
    return terminal.screen_text().find(text) != std::string::npos;
}

// Presses a key that types nothing until the text shows: every wait before it ends at once.
void hurry_to(PtySession& session, std::string_view text) {
    (void)session.press_until(testing::arrow_up, [text](const VirtualTerminal& terminal) {
        return shows_text(terminal, text);
    });
}

void answer_when_asked(PtySession& session, std::string_view prompt, std::string_view typed,
                       bool hurry) {
    if (hurry) {
        hurry_to(session, prompt);
    } else {
        (void)session.wait_for_text(prompt);
    }
    session.send(std::string(typed) + "\r");
}

// One run to the game: the answers typed at the menus, or given on the command line.
void run_to_the_game(benchmark::State& state, bool through_the_menus, bool hurry) {
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path game = testing::fresh_folder("trevalo-launch-bench");
        testing::copy_demo_game(game);
        testing::SessionOptions options;
        options.working_directory = game / "TREVALO";
        if (!through_the_menus) {
            options.arguments = {"--squadron", "19", "--phase", "2"};
        }
        state.ResumeTiming();

        PtySession session(TREVALO_PROGRAM, options);
        if (through_the_menus) {
            (void)session.press_until(testing::arrow_up, testing::shows_main_menu_prompt);
            session.send("3\r");
            answer_when_asked(session, " Choose Squadron >>", "1", false);
        }
        // The history page waits for a key whoever reads it.
        hurry_to(session, " Press any key to continue... ");
        (void)session.press_until(testing::arrow_up, [](const VirtualTerminal& terminal) {
            return !shows_text(terminal, " Press any key to continue... ");
        });
        if (through_the_menus) {
            answer_when_asked(session, " Choose Phase >>", "2", hurry);
        }
        if (hurry) {
            hurry_to(session, game_shows);
        } else {
            (void)session.wait_for_text(game_shows);
        }

        state.PauseTiming();
        if (!shows_text(session.terminal(), game_shows)) {
            state.SkipWithError("the game never showed");
        }
        session.send("x");
        (void)session.wait_for_exit();
        fs::remove_all(game);
        state.ResumeTiming();
    }
}

void BM_ThroughTheMenusEveryWaitEndedByAKey(benchmark::State& state) {
    run_to_the_game(state, true, true);
}
void BM_AnswersOnTheCommandLineEveryWaitEndedByAKey(benchmark::State& state) {
    run_to_the_game(state, false, true);
}
void BM_ThroughTheMenusPausesRunOut(benchmark::State& state) {
    run_to_the_game(state, true, false);
}
void BM_AnswersOnTheCommandLinePausesRunOut(benchmark::State& state) {
    run_to_the_game(state, false, false);
}

BENCHMARK(BM_ThroughTheMenusEveryWaitEndedByAKey)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnswersOnTheCommandLineEveryWaitEndedByAKey)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThroughTheMenusPausesRunOut)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnswersOnTheCommandLinePausesRunOut)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trevalo

BENCHMARK_MAIN();
