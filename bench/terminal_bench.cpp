// Benchmarks of the terminal front end: the bytes the renderer sends for the main menu and for the
// echo of one typed character, the CPU time a real 10-second wait takes in a pseudo-terminal, and
// the time from start to the first page against dialog's, with a terminal that answers and with
// one that never does.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/main_flow.hpp"
#include "console/console.hpp"
#include "console/cp437.hpp"
#include "console/headless_frontend.hpp"
#include "intro/picture_viewer.hpp"
#include "platform/terminal_frontend.hpp"
#include "terminal/terminal_renderer.hpp"

namespace trevalo {
namespace {

// The shell is never reached: the run stops at the main menu's prompt.
class NoShell final : public Shell {
public:
    Status run(std::string_view) override { return {}; }
    Status change_directory(std::string_view) override { return {}; }
    Result<bool> probe(std::string_view) override { return false; }
    bool file_exists(std::string_view) override { return false; }
    Status replace_file(const FileReplacement&) override { return {}; }
    bool remove_file(std::string_view) override { return true; }
};

// The real main menu: the program's flow, its intro waits ended by keys that type nothing, runs
// until the main menu's prompt waits for an answer that never comes.
struct MainMenuScreen {
    HeadlessFrontend frontend;
    Console console{frontend};

    MainMenuScreen() {
        frontend.press(other_key);  // the intro picture's wait
        frontend.press(other_key);  // the quotations page's wait
        NoShell shell;
        (void)run_main_flow(console, shell);
    }
};

// The screen the main menu is drawn over: the text window cleared in the quotations page's colours.
struct ClearedScreen {
    HeadlessFrontend frontend;
    Console console{frontend};

    ClearedScreen() {
        console.set_colours(quotation_colours);
        console.clear_screen();
    }
};

// The UTF-8 size of the text the screen shows: each row up to its last non-blank character, and a
// line end between rows.
std::size_t shown_text_bytes(const TextScreen& screen) {
    std::string text;
    for (int row = 1; row <= screen_rows; ++row) {
        std::string line = screen.row_text(row);
        line.erase(line.find_last_not_of(' ') + 1);
        text += line;
        text += '\n';
    }
    text.erase(text.find_last_not_of('\n') + 1);
    return text.size();
}

// The UTF-8 size of every cell of the screen, blanks included: what a terminal without background
// colour erase must be sent at least when every cell has a colour.
std::size_t cell_bytes(const TextScreen& screen) {
    std::size_t bytes = 0;
    for (int row = 1; row <= screen_rows; ++row) {
        bytes += screen.row_text(row).size();
    }
    return bytes;
}

void report_page(benchmark::State& state, ColourDepth depth,
                 BackgroundErase erase = BackgroundErase::Kept) {
    const MainMenuScreen menu;
    const ClearedScreen cleared;
    const auto text_bytes = static_cast<double>(shown_text_bytes(menu.console.text_screen()));
    const auto cells = static_cast<double>(cell_bytes(menu.console.text_screen()));

    std::string out;
    std::size_t over_cleared = 0;
    std::size_t full_repaint = 0;
    std::size_t echo = 0;
    for (auto _ : state) {
        TerminalRenderer renderer(depth, PictureProtocol::HalfBlocks, erase);
        out.clear();
        renderer.render(cleared.console.view(), out);
        out.clear();
        renderer.render(menu.console.view(), out);
        over_cleared = out.size();
        benchmark::DoNotOptimize(out.data());

        renderer.invalidate();
        out.clear();
        renderer.render(menu.console.view(), out);
        full_repaint = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    {
        MainMenuScreen typed;
        TerminalRenderer renderer(depth, PictureProtocol::HalfBlocks, erase);
        out.clear();
        renderer.render(typed.console.view(), out);
        typed.console.print("4");
        out.clear();
        renderer.render(typed.console.view(), out);
        echo = out.size();
    }
    state.counters["shown_text_bytes"] = text_bytes;
    state.counters["menu_over_cleared_bytes"] = static_cast<double>(over_cleared);
    state.counters["menu_over_cleared_ratio"] = static_cast<double>(over_cleared) / text_bytes;
    state.counters["menu_full_repaint_bytes"] = static_cast<double>(full_repaint);
    state.counters["menu_full_repaint_ratio"] = static_cast<double>(full_repaint) / text_bytes;
    state.counters["cell_bytes"] = cells;
    state.counters["menu_full_repaint_per_cell_byte"] = static_cast<double>(full_repaint) / cells;
    state.counters["echo_bytes"] = static_cast<double>(echo);
}

void BM_MainMenuStandardColours(benchmark::State& state) {
    report_page(state, ColourDepth::Standard);
}
void BM_MainMenu256Colours(benchmark::State& state) {
    report_page(state, ColourDepth::Palette256);
}
void BM_MainMenuTrueColour(benchmark::State& state) {
    report_page(state, ColourDepth::TrueColour);
}
// Without background colour erase (GNU screen): coloured blanks are written as spaces.
void BM_MainMenuStandardColoursNoErase(benchmark::State& state) {
    report_page(state, ColourDepth::Standard, BackgroundErase::Lost);
}
void BM_MainMenu256ColoursNoErase(benchmark::State& state) {
    report_page(state, ColourDepth::Palette256, BackgroundErase::Lost);
}
void BM_MainMenuTrueColourNoErase(benchmark::State& state) {
    report_page(state, ColourDepth::TrueColour, BackgroundErase::Lost);
}
BENCHMARK(BM_MainMenuStandardColours);
BENCHMARK(BM_MainMenu256Colours);
BENCHMARK(BM_MainMenuTrueColour);
BENCHMARK(BM_MainMenuStandardColoursNoErase);
BENCHMARK(BM_MainMenu256ColoursNoErase);
BENCHMARK(BM_MainMenuTrueColourNoErase);

// The demo-sized picture case: a 640 x 480 screen of 16 colours in half blocks on 200 x 60 cells.
void BM_HalfBlockPicture(benchmark::State& state) {
    HeadlessFrontend frontend;
    Console console(frontend);
    console.select_mode(DisplayMode::Vga12h);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            console.vga_screen().plot(x, y, static_cast<std::uint8_t>((x / 40 + y / 30) % 16));
        }
    }
    std::string out;
    for (auto _ : state) {
        TerminalRenderer renderer(ColourDepth::TrueColour);
        renderer.set_size(TerminalSize{200, 60, 0, 0});
        out.clear();
        renderer.render(console.view(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["frame_bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_HalfBlockPicture)->Unit(benchmark::kMillisecond);

// The demo campaign's intro picture on an 80 x 25 terminal of 8 x 16-pixel cells, in each way a
// picture reaches the terminal: the bytes of its one frame.
void report_intro_picture(benchmark::State& state, ColourDepth depth, PictureProtocol pictures) {
    HeadlessFrontend frontend;
    Console console(frontend);
    const auto file = FilePictureBytes::open(TREVALO_DEMO_DIR "/game/TREVALO/INTRO.BMP");
    if (!file) {
        state.SkipWithError("no demo INTRO.BMP");
        return;
    }
    draw_picture(console, *file);
    std::string out;
    for (auto _ : state) {
        TerminalRenderer renderer(depth, pictures);
        renderer.set_size(TerminalSize{80, 25, 8, 16});
        out.clear();
        renderer.render(console.view(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["frame_bytes"] = static_cast<double>(out.size());
}
void BM_IntroHalfBlocksStandard(benchmark::State& state) {
    report_intro_picture(state, ColourDepth::Standard, PictureProtocol::HalfBlocks);
}
void BM_IntroHalfBlocks256(benchmark::State& state) {
    report_intro_picture(state, ColourDepth::Palette256, PictureProtocol::HalfBlocks);
}
void BM_IntroHalfBlocksTrueColour(benchmark::State& state) {
    report_intro_picture(state, ColourDepth::TrueColour, PictureProtocol::HalfBlocks);
}
void BM_IntroSixel(benchmark::State& state) {
    report_intro_picture(state, ColourDepth::Standard, PictureProtocol::Sixel);
}
void BM_IntroKitty(benchmark::State& state) {
    report_intro_picture(state, ColourDepth::TrueColour, PictureProtocol::Kitty);
}
BENCHMARK(BM_IntroHalfBlocksStandard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntroHalfBlocks256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntroHalfBlocksTrueColour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntroSixel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntroKitty)->Unit(benchmark::kMillisecond);

double cpu_seconds(const rusage& usage) {
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A real Console::wait of 10 seconds on the terminal front end, in a child process whose terminal
// is a pseudo-terminal that nobody types on; the child measures its own CPU time around the wait.
void BM_TenSecondWaitCpu(benchmark::State& state) {
    for (auto _ : state) {
        int result_pipe[2];
        if (pipe(result_pipe) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        int master = -1;
        const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
        if (pid == 0) {
            close(result_pipe[0]);
            std::string error;
            ExitStatus exit_status = ExitStatus::Success;
            auto terminal = TerminalFrontend::open(error, exit_status);
            double measured[2] = {-1, -1};
            if (terminal) {
                Console console(*terminal);
                rusage before{};
                rusage after{};
                getrusage(RUSAGE_SELF, &before);
                const auto start = std::chrono::steady_clock::now();
                (void)console.wait(10);
                const std::chrono::duration<double> waited =
                    std::chrono::steady_clock::now() - start;
                getrusage(RUSAGE_SELF, &after);
                measured[0] = cpu_seconds(after) - cpu_seconds(before);
                measured[1] = waited.count();
                terminal->close();
            }
            [[maybe_unused]] const ssize_t written =
                write(result_pipe[1], measured, sizeof measured);
            _exit(0);
        }
        close(result_pipe[1]);
        // Read what the child draws, so its writes never block; never answer it.
        char buffer[4096];
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            pollfd ready{master, POLLIN, 0};
            if (poll(&ready, 1, 100) > 0) {
                [[maybe_unused]] const ssize_t ignored = read(master, buffer, sizeof buffer);
            }
        }
        double measured[2] = {-1, -1};
        [[maybe_unused]] const ssize_t got = read(result_pipe[0], measured, sizeof measured);
        close(result_pipe[0]);
        close(master);
        state.counters["wait_cpu_ms"] = measured[0] * 1000.0;
        state.counters["wait_wall_s"] = measured[1];
    }
}
BENCHMARK(BM_TenSecondWaitCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// --- The first page ---

using Clock = std::chrono::steady_clock;

// A program's screen counts as complete once it has written nothing for this long: longer than
// any wait for a terminal's answer a program might make before drawing.
constexpr auto quiet_after_page = std::chrono::milliseconds(1500);

// What an xterm without sixels answers to the queries programs send at start; the kitty query gets
// no answer, as from every terminal without that protocol.
struct TerminalAnswer {
    std::string_view query;
    std::string_view answer;
};
constexpr TerminalAnswer xterm_answers[] = {
    {"\x1b[c", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"},
    {"\x1b[16t", "\x1b[6;16;8t"},
    {"\x1b]4;248;?\x1b\\", "\x1b]4;248;rgb:a8a8/a8a8/a8a8\x1b\\"},
};

// Answers, once each and in the order they came, the queries found in the output's last `count`
// bytes (and a query begun before them). `answered` holds where the queries answered begin.
void answer_queries(int master, const std::string& output, std::size_t count,
                    std::set<std::size_t>& answered) {
    const std::size_t look_from = output.size() - count;
    std::vector<std::pair<std::size_t, std::string_view>> found;
    for (const TerminalAnswer& entry : xterm_answers) {
        for (std::size_t at = output.find(entry.query, look_from > 16 ? look_from - 16 : 0);
             at != std::string::npos; at = output.find(entry.query, at + 1)) {
            if (answered.insert(at).second) {
                found.emplace_back(at, entry.answer);
            }
        }
    }
    std::sort(found.begin(), found.end());
    for (const auto& [at, answer] : found) {
        [[maybe_unused]] const ssize_t written = write(master, answer.data(), answer.size());
    }
}

// Starts the program in a new 80 x 25 pseudo-terminal in `folder`, with TERM=xterm-256color and no
// COLORTERM; its process, or -1.
pid_t start_in_terminal(const std::vector<std::string>& arguments,
                        const std::filesystem::path& folder, int& master) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        setenv("TERM", "xterm-256color", 1);
        for (const char* name :
             {"COLORTERM", "TMUX", "STY", "TREVALO_COLOURS", "TREVALO_PICTURES"}) {
            unsetenv(name);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

struct FirstPage {
    double seconds = -1;      // from the start to the last byte before the program fell quiet
    double cpu_seconds = -1;  // the program's processor time, user and system, up to then
};

// A program started in a pseudo-terminal, up to the last byte it writes before it falls quiet; an
// answering terminal answers its queries as they come.
FirstPage first_page_of(const std::vector<std::string>& arguments,
                        const std::filesystem::path& folder, bool answering) {
    int master = -1;
    const auto start = Clock::now();
    const pid_t pid = start_in_terminal(arguments, folder, master);
    if (pid < 0) {
        return {};
    }
    std::string output;
    auto last_byte = start;
    std::set<std::size_t> answered;
    char buffer[65536];
    for (;;) {
        const auto quiet_left = std::chrono::duration_cast<std::chrono::milliseconds>(
            last_byte + quiet_after_page - Clock::now());
        if (quiet_left.count() <= 0) {
            break;
        }
        pollfd ready{master, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(quiet_left.count())) <= 0) {
            continue;
        }
        const ssize_t count = read(master, buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        last_byte = Clock::now();
        output.append(buffer, static_cast<std::size_t>(count));
        if (answering) {
            answer_queries(master, output, static_cast<std::size_t>(count), answered);
        }
    }
    kill(pid, SIGKILL);
    rusage usage{};
    wait4(pid, nullptr, 0, &usage);
    close(master);
    return {std::chrono::duration<double>(last_byte - start).count(), cpu_seconds(usage)};
}

// A data directory with the demo campaign's intro picture (all the first page needs), removed at
// the end.
class DemoDataDirectory {
public:
    DemoDataDirectory()
        : m_game(std::filesystem::temp_directory_path() /
                 ("trevalo-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(m_game / "TREVALO");
        std::filesystem::copy_file(TREVALO_DEMO_DIR "/game/TREVALO/INTRO.BMP",
                                   m_game / "TREVALO" / "INTRO.BMP");
    }
    ~DemoDataDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(m_game, ignored);
    }
    DemoDataDirectory(const DemoDataDirectory&) = delete;
    DemoDataDirectory& operator=(const DemoDataDirectory&) = delete;
    std::filesystem::path path() const { return m_game / "TREVALO"; }

private:
    std::filesystem::path m_game;
};

// trevalo to the last byte of its intro picture's first frame against dialog --msgbox to the last
// byte of its box, one after the other in each repetition; the ratio is the goal's measure.
void first_page(benchmark::State& state, bool answering) {
    const DemoDataDirectory data;
    const std::filesystem::path folder = data.path();
    for (auto _ : state) {
        const FirstPage trevalo = first_page_of({TREVALO_PROGRAM}, folder, answering);
        const FirstPage dialog =
            first_page_of({"dialog", "--msgbox", "Trevalo, 1940.", "8", "40"}, folder, answering);
        if (trevalo.seconds < 0 || dialog.seconds <= 0) {
            state.SkipWithError("could not start trevalo or dialog in a pseudo-terminal");
            return;
        }
        state.SetIterationTime(trevalo.seconds);
        state.counters["trevalo_ms"] = trevalo.seconds * 1000.0;
        state.counters["dialog_ms"] = dialog.seconds * 1000.0;
        state.counters["ratio_to_dialog"] = trevalo.seconds / dialog.seconds;
        // Processor time, which a busy machine changes less than the time to the last byte.
        state.counters["trevalo_cpu_ms"] = trevalo.cpu_seconds * 1000.0;
        state.counters["dialog_cpu_ms"] = dialog.cpu_seconds * 1000.0;
    }
}
void BM_FirstPageAnsweringTerminal(benchmark::State& state) {
    first_page(state, true);
}
void BM_FirstPageSilentTerminal(benchmark::State& state) {
    first_page(state, false);
}
BENCHMARK(BM_FirstPageAnsweringTerminal)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPageSilentTerminal)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trevalo

BENCHMARK_MAIN();
