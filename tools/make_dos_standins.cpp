// Writes the demo campaign's DOS stand-in games: KOV.EXE and its four variants as tiny real DOS
// executables that say which variant started and wait for a key, so the whole way from the menu to
// a DOS emulator can be tried without the real game. Usage: make_dos_standins OUT_DIRECTORY (it
// writes OUT_DIRECTORY/KOV.EXE and OUT_DIRECTORY/SQUADATA/BIN/<variant>/KOV.EXE).
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "dos_programs.hpp"

namespace {

namespace fs = std::filesystem;

struct StandIn {
    std::string_view folder;  // below the game directory; empty for the game's own KOV.EXE
    std::string_view what;
};

// One row per executable; the folders are the launcher's variant folders.
constexpr std::array stand_ins = {
    StandIn{"", "the game as installed, before any launch"},
    StandIn{"SQUADATA/BIN/OPENDAY", "open daytime mode (OPENDAY)"},
    StandIn{"SQUADATA/BIN/OPENNITE", "open night-time mode (OPENNITE)"},
    StandIn{"SQUADATA/BIN/SQDDAY", "daytime squadron missions (SQDDAY)"},
    StandIn{"SQUADATA/BIN/SQDNITE", "night-time squadron missions (SQDNITE)"},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_dos_standins OUT_DIRECTORY\n", stderr);
        return 2;
    }
    for (const StandIn& stand_in : stand_ins) {
        const fs::path folder = fs::path(argv[1]) / stand_in.folder;
        std::error_code error;
        fs::create_directories(folder, error);
        const std::string text = "KOV stand-in (DOS): " + std::string(stand_in.what) +
                                 " started\r\n\r\nPress any key to end the game. ";
        const std::string program =
            trevalo::dos::text_and_key(trevalo::dos::Layout::Executable, text);
        std::ofstream out(folder / "KOV.EXE", std::ios::binary | std::ios::trunc);
        out.write(program.data(), static_cast<std::streamsize>(program.size()));
        if (error || !out.flush()) {
            std::fprintf(stderr, "make_dos_standins: cannot write %s\n",
                         (folder / "KOV.EXE").c_str());
            return 1;
        }
    }
    return 0;
}
