// Copying a campaign-sized tree with the built-in interpreter's copy lines, against `cp -p` on
// the same files in the same run; reports the ratio of their times (the goal is at most 1.1).
//
// Two cases: into an empty game directory, and over the same files already there. The second
// costs the interpreter more than cp by nature: cp -p overwrites each file in place, which is what
// the interpreter must not do (a copy that stops would leave half a file), so every replaced file
// is a new file renamed over the old one, and the file system frees the old one in that step.
//
// Each case with and without keeping originals: as a later run keeps them (a journal record
// before and after each file, and each file's hash), and, over files already there, as the first
// run does (each replaced file kept first).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "console/headless_frontend.hpp"
#include "originals/originals_keeper.hpp"
#include "platform/file_copy.hpp"
#include "shell/builtin_interpreter.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

// Where a campaign keeps its files; each folder is copied by one line, as the set-up does.
constexpr std::array<std::string_view, 5> campaign_folders = {
    "side\\allied", "nation\\british", "type\\fighter", "phase\\29may", "sqn\\19Sqn",
};
constexpr int files_per_folder = 400;

std::string disk_path(std::string_view dos_path) {
    std::string path(dos_path);
    for (char& c : path) {
        c = c == '\\' ? '/' : c;
    }
    return path;
}

// A generated game directory: about 2,000 files and 200 MB in the data directory's folders, most
// of them small mission and menu files, one in ten a large picture or terrain file.
class Campaign {
public:
    Campaign() {
        std::random_device random_device;
        m_game = fs::temp_directory_path() / ("trevalo-bench-" + std::to_string(random_device()));
        std::mt19937 random(20240529);
        std::uniform_int_distribution<std::size_t> small_bytes(8 * 1024, 64 * 1024);
        std::uniform_int_distribution<std::size_t> large_bytes(256 * 1024, 1280 * 1024);
        std::string content(1280 * 1024, '\0');
        for (char& c : content) {
            c = static_cast<char>(random());
        }
        char folder_letter = 'A';
        for (const std::string_view folder : campaign_folders) {
            const fs::path path = data() / disk_path(folder);
            fs::create_directories(path);
            // Every folder brings files of its own into the game directory, as a campaign's do.
            for (int index = 0; index < files_per_folder; ++index) {
                char name[16];
                std::snprintf(name, sizeof name, "%c%04d.DAT", folder_letter, index);
                const std::size_t size =
                    index % 10 == 0 ? large_bytes(random) : small_bytes(random);
                std::ofstream(path / name, std::ios::binary)
                    .write(content.data(), static_cast<std::streamsize>(size));
                m_total_bytes += size;
                ++m_file_count;
            }
            ++folder_letter;
        }
    }
    ~Campaign() {
        std::error_code ignored;
        fs::remove_all(m_game, ignored);
    }
    Campaign(const Campaign&) = delete;
    Campaign& operator=(const Campaign&) = delete;

    const fs::path& game() const { return m_game; }
    fs::path data() const { return m_game / "TREVALO"; }
    std::uintmax_t total_bytes() const { return m_total_bytes; }
    int file_count() const { return m_file_count; }

    // Takes the copies away again, so the next round copies into an empty game directory.
    void clear_game_directory() const {
        for (const fs::directory_entry& entry : fs::directory_iterator(m_game)) {
            if (entry.path().filename() != "TREVALO") {
                fs::remove(entry.path());
            }
        }
    }

private:
    fs::path m_game;
    std::uintmax_t m_total_bytes = 0;
    int m_file_count = 0;
};

class NoPrograms final : public ProcessRunner {
public:
    ProcessOutcome run(const ProcessRequest&) override { return {StartError::NotFound, 0, {}}; }
};

enum class Destination : std::int64_t { Empty = 0, Replacing = 1 };

// Whether the interpreter keeps originals: not at all, as a later run does (every name already in
// the manifest: a journal record before and after each file), or as the first run does (every
// file it replaces kept first).
enum class Keeping : std::int64_t { Off = 0, LaterRun = 1, FirstRun = 2 };

// Readies the game directory for a copy: empty, or holding every file already; the previous
// copy's writes go to disk first, so that no copy pays for another's.
void prepare(const Campaign& campaign, Destination destination, Keeping keeping) {
    if (destination == Destination::Empty) {
        campaign.clear_game_directory();
    }
    if (keeping == Keeping::FirstRun || keeping == Keeping::Off) {
        std::error_code ignored;
        fs::remove_all(campaign.data() / "ORIGINAL", ignored);
    }
    (void)std::system("sync");
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each round copies the campaign twice, once with the interpreter's copy lines and once with
// `cp -p`, taking turns at going first, so that a slow moment of a shared machine or of the disk
// weighs on both alike. The time shown is the interpreter's; the counters give both medians and
// their ratio.
void copy_campaign(benchmark::State& state, const Campaign& campaign) {
    const auto destination = static_cast<Destination>(state.range(0));
    const auto keeping = static_cast<Keeping>(state.range(1));
    HeadlessFrontend keyboard;
    Console console(keyboard);
    NoPrograms programs;
    SystemFileCopier copier;
    std::string cp_command = "cd '" + campaign.data().string() + "'";
    for (const std::string_view folder : campaign_folders) {
        cp_command += " && cp -p " + disk_path(folder) + "/* ..";
    }
    prepare(campaign, Destination::Empty, Keeping::Off);
    if (destination == Destination::Replacing && std::system(cp_command.c_str()) != 0) {
        state.SkipWithError("cp -p failed");
        return;
    }

    std::vector<double> builtin_seconds;
    std::vector<double> cp_seconds;
    bool builtin_first = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            prepare(campaign, destination, keeping);
            const auto start = std::chrono::steady_clock::now();
            if ((turn == 0) == builtin_first) {
                // A run of the program: its keeper reads the manifest on the first change.
                OriginalsKeeper keeper(campaign.data(), copier);
                BuiltinInterpreter interpreter(console, programs, copier, EmulatorSettings{},
                                               keeping == Keeping::Off ? nullptr : &keeper);
                for (const std::string_view folder : campaign_folders) {
                    if (!interpreter
                             .run("copy " + std::string(folder) + "\\*.* ..", campaign.data())
                             .ok()) {
                        state.SkipWithError("a copy line ended the run");
                        return;
                    }
                }
                keeper.flush();
                builtin_seconds.push_back(seconds_since(start));
                state.SetIterationTime(builtin_seconds.back());
            } else {
                if (std::system(cp_command.c_str()) != 0) {
                    state.SkipWithError("cp -p failed");
                    return;
                }
                cp_seconds.push_back(seconds_since(start));
            }
        }
        builtin_first = !builtin_first;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(campaign.total_bytes()));
    state.counters["builtin_ms"] = median(builtin_seconds) * 1000;
    state.counters["cp_p_ms"] = median(cp_seconds) * 1000;
    state.counters["ratio"] = median(builtin_seconds) / median(cp_seconds);
}

}  // namespace
}  // namespace trevalo

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const trevalo::Campaign campaign;
    std::printf(
        "campaign: %d files, %.1f MB in %zu folders; ratio = interpreter / cp -p (goal: at most "
        "1.1)\n",
        campaign.file_count(), static_cast<double>(campaign.total_bytes()) / 1e6,
        trevalo::campaign_folders.size());
    benchmark::RegisterBenchmark("copy_campaign", trevalo::copy_campaign, std::cref(campaign))
        ->ArgNames({"replacing", "keeping"})
        ->Args({0, 0})
        ->Args({1, 0})
        ->Args({0, 1})
        ->Args({1, 1})
        ->Args({1, 2})
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(15);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
