// End to end with a real DOS emulator: Debian's dosbox, drawing to no display
// (SDL_VIDEODRIVER=dummy), runs a tiny real DOS program that trevalo put in place as KOV.EXE; the
// program leaves a file in the game directory. And the refusals a user reads after the end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dos_programs.hpp"
#include "e2e/pty_session.hpp"
#include "e2e/user_steps.hpp"

namespace trevalo::testing {
namespace {

namespace fs = std::filesystem;

// The program started in each pseudo-terminal session.
const fs::path program = TREVALO_PROGRAM;
// The file the DOS program leaves in the game directory; its contents show which variant ran.
constexpr std::string_view mark_name = "RAN.TXT";

// Where dosbox is, from the test's own PATH; the runs get a PATH of that folder alone.
fs::path dosbox_folder() {
    // Walks PATH one colon-separated folder at a time and returns the first that holds a regular
    // file named dosbox, or an empty path when none does. For "/usr/bin::/bin" it checks /usr/bin,
    // skips the empty entry, then checks /bin.
    const char* path = getenv("PATH");
    std::string_view folders = path != nullptr ? path : "";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        fs::path folder(folders.substr(0, colon));
        std::error_code error;
        // The error_code form makes a folder that cannot be examined count as not holding dosbox
        // instead of throwing.
        if (!folder.empty() && fs::is_regular_file(folder / "dosbox", error)) {
            return folder;
        }
        // The last folder has no colon after it; npos empties the view and ends the loop.
        folders = colon == std::string_view::npos ? std::string_view{} : folders.substr(colon + 1);
    }
    return {};
}

// A copy of the demo campaign in a folder with a blank in its name, a home and a state folder for
// the emulator's configuration and log.
class DosGameInTerminal : public ::testing::Test {
protected:
    // The game folder's name has a blank in it, so paths must stay one word all the way to the
    // emulator.
    void SetUp() override {
        m_root = fresh_folder("trevalo-dos-e2e");
        ASSERT_FALSE(m_root.empty());
        m_game = m_root / "my kov";
        copy_demo_game(m_game);
        fs::create_directories(m_root / "home");
    }
    // The error code keeps a removal that fails from throwing during teardown.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // Replaces the KOV.EXE of one folder under SQUADATA\BIN with the given bytes, truncating
    // whatever was there.
    void put_variant(std::string_view folder, std::string_view bytes) const {
        std::ofstream(m_game / "SQUADATA" / "BIN" / folder / "KOV.EXE",
                      std::ios::binary | std::ios::trunc)
            << bytes;
    }
    // The whole file as bytes; a missing file gives an empty string.
    std::string read(const fs::path& file) const {
        std::ifstream stream(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }

    // What a desktop session would have, with dosbox's window going nowhere.
    SessionOptions options(std::string path) const {
        // HOME and XDG_STATE_HOME point inside the test's folder, so the emulator's configuration
        // and the log at state/trevalo/emulator.log land there. The PATH is the caller's, which
        // decides whether dosbox can be found.
        SessionOptions result;
        result.working_directory = m_game / "TREVALO";
        result.environment = {{"PATH", std::move(path)},
                              {"HOME", (m_root / "home").string()},
                              {"XDG_STATE_HOME", (m_root / "state").string()},
                              {"SDL_VIDEODRIVER", "dummy"},
                              {"SDL_AUDIODRIVER", "dummy"},
                              {"DISPLAY", ""},
                              {"WAYLAND_DISPLAY", ""},
                              {"TREVALO_EMULATOR", ""},
                              {"COMSPEC", ""}};
        return result;
    }

    // After the end the terminal must be off its alternate screen, that is, given back to its
    // normal screen.
    static void expect_exit(PtySession& session, ExitStatus expected) {
        const auto status = session.wait_for_exit();
        ASSERT_TRUE(status.has_value())
            << "the program did not end: " << session.terminal().screen_text();
        EXPECT_TRUE(status->ended_with(expected)) << describe(*status) << "\n"
                                                  << session.terminal().screen_text();
        EXPECT_FALSE(session.terminal().alternate_screen());
    }

    fs::path m_root;
    fs::path m_game;
};

TEST_F(DosGameInTerminal, OpenModesStartAnExecutableAndAComImageInDosbox) {
    const fs::path dosbox = dosbox_folder();
    ASSERT_FALSE(dosbox.empty())
        << "dosbox is not installed: scripts/install-deps.sh test installs it";
    struct Case {
        std::string_view answer;
        std::string_view folder;
        dos::Layout layout;
    };
    // Each mode answer is paired with the folder whose KOV.EXE it installs and with the image
    // layout written there.
    const Case cases[] = {{"1", "OPENDAY", dos::Layout::Executable},
                          {"2", "OPENNITE", dos::Layout::Com}};
    for (const Case& test : cases) {
        // Each case's mark names its folder, so the file proves which variant dosbox ran.
        const std::string mark = "ran " + std::string(test.folder);
        put_variant(test.folder, dos::file_writer(test.layout, mark_name, mark));
        PtySession session(program, options(dosbox.string()));
        reach_main_menu(session);
        answer(session, " Choose KOV Trevalo mode >>", test.answer);
        expect_exit(session, ExitStatus::Success);
        EXPECT_EQ(read(m_game / mark_name), mark) << test.folder;
        // The emulator's own output goes to its log, not to the user's screen.
        EXPECT_FALSE(shows(session.terminal(), "DOSBox")) << "chatter on the screen";
        EXPECT_NE(read(m_root / "state/trevalo/emulator.log").find("DOSBox"), std::string::npos);
        // Removed so that the next case finds no mark from this one.
        fs::remove(m_game / mark_name);
    }
}

TEST_F(DosGameInTerminal, ASquadronFlowEndsInDosbox) {
    const fs::path dosbox = dosbox_folder();
    ASSERT_FALSE(dosbox.empty())
        << "dosbox is not installed: scripts/install-deps.sh test installs it";
    put_variant("SQDDAY", dos::file_writer(dos::Layout::Executable, mark_name, "No.19 by day"));
    PtySession session(program, options(dosbox.string()));
    reach_main_menu(session);
    answer(session, " Choose KOV Trevalo mode >>", "3");
    answer(session, " Choose Squadron >>", "1");
    ASSERT_TRUE(session.wait_for_text(" Press any key to continue... "))
        << session.terminal().screen_text();
    // The up arrow types nothing, so pressing it until the prompt goes leaves the history page
    // without feeding a later prompt.
    ASSERT_TRUE(session.press_until(arrow_up, [](const VirtualTerminal& terminal) {
        return !shows(terminal, " Press any key to continue... ");
    }));
    answer(session, " Choose Phase >>", "2");
    expect_exit(session, ExitStatus::Success);
    EXPECT_EQ(read(m_game / mark_name), "No.19 by day");
    // Either case of the extension is accepted.
    EXPECT_TRUE(fs::exists(m_game / "TREVALO" / "19SQNM3.sqm") ||
                fs::exists(m_game / "TREVALO" / "19SQNM3.SQM"));
}

TEST_F(DosGameInTerminal, WithoutAnEmulatorOrADisplayTheUserReadsWhyAndTheStatusIs4) {
    const fs::path dosbox = dosbox_folder();
    ASSERT_FALSE(dosbox.empty())
        << "dosbox is not installed: scripts/install-deps.sh test installs it";
    // "never" must not appear: the program is refused before dosbox starts.
    put_variant("OPENDAY", dos::file_writer(dos::Layout::Executable, mark_name, "never"));
    const std::string installed = read(m_game / "KOV.EXE");
    // The home folder holds no dosbox, so on this PATH no emulator is found.
    SessionOptions no_emulator = options((m_root / "home").string());
    SessionOptions no_display = options(dosbox.string());
    for (auto& [name, value] : no_display.environment) {
        if (name == "SDL_VIDEODRIVER") {
            value.clear();  // an SSH session or a text console: nothing to show a window on
        }
    }
    const std::pair<SessionOptions, std::string_view> cases[] = {
        {no_emulator,
         "no DOS emulator was found on PATH (dosbox-staging, dosbox-x or dosbox): "
         "install one (the Debian package dosbox) or name one in TREVALO_EMULATOR"},
        {no_display, "dosbox needs a graphical display to show it"},
    };
    for (const auto& [settings, reason] : cases) {
        PtySession session(program, settings);
        reach_main_menu(session);
        answer(session, " Choose KOV Trevalo mode >>", "1");
        expect_exit(session, ExitStatus::CannotStart);
        // The line stays on the terminal once the program has given it back, wrapped at its edge.
        std::string shown = session.terminal().screen_text();
        // Newlines are removed so that the message, wrapped at the terminal's edge, can be found
        // as one line.
        std::erase(shown, '\n');
        EXPECT_NE(shown.find("trevalo: SQUADATA\\BIN\\OPENDAY\\KOV.EXE is a DOS program, and " +
                             std::string(reason)),
                  std::string::npos)
            << session.terminal().screen_text();
        // The installed KOV.EXE is left as it was before the refused start.
        EXPECT_EQ(read(m_game / "KOV.EXE"), installed);
        EXPECT_FALSE(fs::exists(m_game / mark_name));
    }
}

}  // namespace
}  // namespace trevalo::testing
