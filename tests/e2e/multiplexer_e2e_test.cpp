// End to end inside terminal multiplexers: the real trevalo run in tmux and in GNU screen, whose
// own output is read on the outer terminal. Neither keeps a background where erasing is asked
// of it with one (screen) or says so (tmux), and both turn queries they do not know into a title
// or a status line: every cell must still show its colour, and the status line no query's text.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "e2e/pty_session.hpp"
#include "e2e/user_steps.hpp"

namespace trevalo::testing {
namespace {

namespace fs = std::filesystem;

const fs::path program = TREVALO_PROGRAM;

// The colours a page's backgrounds show in, as the multiplexer passes them on.
struct PageColours {
    SeenColour black;
    SeenColour blue;
    SeenColour light_grey;
};

// How to start trevalo in one multiplexer, and how to take its server down afterwards.
struct Multiplexer {
    const char* name;
    fs::path binary;
    // The arguments that run `trevalo` in a fresh multiplexer whose files live in `folder`, with
    // a status line at the bottom that shows the pane title or the window's hardstatus.
    std::vector<std::string> (*arguments)(const fs::path& folder, const fs::path& program);
    std::string (*shutdown)(const fs::path& folder);  // the shell command that ends its server
    std::vector<std::pair<std::string, std::string>> (*environment)(const fs::path& folder);
    PageColours colours;
    std::string_view ended;  // what the window shows once trevalo has ended
    // The keys that close the ended window and with it the multiplexer, if any; a screen server
    // left to notice its client killed can hold up the command that ends it.
    std::string_view close_keys;
};

std::vector<std::string> tmux_arguments(const fs::path& folder, const fs::path& trevalo) {
    std::ofstream(folder / "tmux.conf") << "set -g default-terminal tmux-256color\n"
                                           "set -g remain-on-exit on\n"
                                           "set -g status on\n"
                                           "set -g status-left ''\n"
                                           "set -g status-right '[#{pane_title}]'\n";
    return {"-S",          (folder / "tmux.socket").string(),
            "-f",          (folder / "tmux.conf").string(),
            "new-session", trevalo.string()};
}
std::string tmux_shutdown(const fs::path& folder) {
    return "tmux -S '" + (folder / "tmux.socket").string() + "' kill-server";
}

std::vector<std::string> screen_arguments(const fs::path& folder, const fs::path& trevalo) {
    // "zombie" keeps the window once trevalo has ended, so the status line can be read then.
    std::ofstream(folder / "screenrc") << "startup_message off\n"
                                          "zombie kr\n"
                                          "hardstatus alwayslastline '[%h] %n %t'\n";
    return {"-c", (folder / "screenrc").string(), "-S", "trevalo-e2e", trevalo.string()};
}
std::string screen_shutdown(const fs::path& folder) {
    return "SCREENDIR='" + (folder / "screens").string() + "' screen -S trevalo-e2e -X quit";
}

std::vector<std::pair<std::string, std::string>> outer_terminal(const fs::path&) {
    return {{"TERM", "xterm-256color"}};
}
std::vector<std::pair<std::string, std::string>> screen_environment(const fs::path& folder) {
    return {{"TERM", "xterm-256color"}, {"SCREENDIR", (folder / "screens").string()}};
}

// How GoogleTest names the case in its messages.
std::ostream& operator<<(std::ostream& out, const Multiplexer& multiplexer) {
    return out << multiplexer.name;
}

// clang-format off
const Multiplexer multiplexers[] = {
    // tmux-256color: the fixed 256-colour entries nearest to VGA's. The window's name in the status
    // line says the pane is dead; the "Pane is dead" line in the pane can be overwritten by the
    // program's last line on standard error, which tmux may read after it noticed the end.
    {"tmux",   "/usr/bin/tmux",   tmux_arguments,   tmux_shutdown,   outer_terminal,
     {SeenColour::indexed(16), SeenColour::indexed(19), SeenColour::indexed(248)}, "trevalo[dead]", ""},
    // In an outer terminal of 256 colours, screen offers them too.
    {"screen", "/usr/bin/screen", screen_arguments, screen_shutdown, screen_environment,
     {SeenColour::indexed(16), SeenColour::indexed(19), SeenColour::indexed(248)}, "terminated", "k"},
};
// clang-format on

class InMultiplexer : public ::testing::TestWithParam<Multiplexer> {
protected:
    void SetUp() override {
        if (!fs::exists(GetParam().binary)) {
            GTEST_SKIP() << GetParam().binary << " is not installed (scripts/install-deps.sh)";
        }
        m_folder = fresh_folder("trevalo-mux");
        ASSERT_FALSE(m_folder.empty());
        fs::create_directories(m_folder / "TREVALO");
        fs::copy_file(TREVALO_DEMO_DIR "/game/TREVALO/INTRO.BMP",
                      m_folder / "TREVALO" / "INTRO.BMP");
        fs::create_directory(m_folder / "screens");
        fs::permissions(m_folder / "screens", fs::perms::owner_all, fs::perm_options::replace);
    }
    void TearDown() override {
        if (m_folder.empty()) {
            return;
        }
        const std::string shutdown = GetParam().shutdown(m_folder) + " >/dev/null 2>&1";
        [[maybe_unused]] const int ignored_status = std::system(shutdown.c_str());
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    // The outer terminal is one row taller than the program needs: the multiplexer's status line.
    SessionOptions options() const {
        SessionOptions result;
        result.working_directory = m_folder / "TREVALO";
        result.rows = 26;
        result.columns = 80;
        result.arguments = GetParam().arguments(m_folder, program);
        result.environment = GetParam().environment(m_folder);
        return result;
    }

    fs::path m_folder;
};

// Every cell of the rows shows the background; the first wrong cell is reported.
::testing::AssertionResult backgrounds_are(const VirtualTerminal& screen, int first_row,
                                           int last_row, int first_column, int last_column,
                                           const SeenColour& colour) {
    for (int row = first_row; row <= last_row; ++row) {
        for (int column = first_column; column <= last_column; ++column) {
            if (screen.cell(row, column).background != colour) {
                return ::testing::AssertionFailure()
                       << "cell " << row << "," << column << " shows "
                       << describe(screen.cell(row, column).background) << ", not "
                       << describe(colour) << "\n"
                       << screen.screen_text();
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The status line (the outer terminal's last row) never shows a query's text.
::testing::AssertionResult status_line_clean(const VirtualTerminal& screen) {
    const std::string status = screen.row_text(26);
    if (status.find("Gi=") != std::string::npos || status.find("a=q") != std::string::npos) {
        return ::testing::AssertionFailure() << "status line: " << status;
    }
    return ::testing::AssertionSuccess();
}

TEST_P(InMultiplexer, PagesShowTheirBackgroundsAndTheStatusLineStaysClean) {
    const PageColours& colours = GetParam().colours;
    PtySession session(GetParam().binary, options());
    ASSERT_TRUE(session.started());

    // The intro picture first, then the quotations page: 15 on blue in rows 1 to 23.
    ASSERT_TRUE(session.wait_until([](const VirtualTerminal& screen) {
        return screen.row_text(12).find("\u2580") != std::string::npos;
    })) << session.terminal().screen_text();
    ASSERT_TRUE(session.press_until(arrow_up, [](const VirtualTerminal& screen) {
        return screen.screen_text().find("Seal the bay.") != std::string::npos;
    })) << session.terminal().screen_text();
    EXPECT_TRUE(session.wait_until([&](const VirtualTerminal& screen) {
        return static_cast<bool>(backgrounds_are(screen, 1, 23, 1, 80, colours.blue));
    })) << backgrounds_are(session.terminal(), 1, 23, 1, 80, colours.blue).message();
    EXPECT_TRUE(status_line_clean(session.terminal()));

    // The main menu: the grey box with its blue margin, blue below it, row 25 black. The
    // multiplexer passes a frame on in the pieces it read it in, so the prompt and the cursor after
    // it can show before the rows below them: the whole page is waited for, and then each part
    // checked, so that a wrong one names its first wrong cell.
    ASSERT_TRUE(session.press_until(arrow_up, shows_main_menu_prompt))
        << session.terminal().screen_text();
    static_cast<void>(session.wait_until([&](const VirtualTerminal& page) {
        return backgrounds_are(page, 1, 1, 1, 75, colours.light_grey) &&
               backgrounds_are(page, 3, 20, 1, 75, colours.light_grey) &&
               backgrounds_are(page, 1, 20, 76, 80, colours.blue) &&
               backgrounds_are(page, 21, 24, 1, 80, colours.blue) &&
               backgrounds_are(page, 25, 25, 1, 80, colours.black);
    }));
    const VirtualTerminal& screen = session.terminal();
    EXPECT_TRUE(backgrounds_are(screen, 1, 1, 1, 75, colours.light_grey));
    EXPECT_TRUE(backgrounds_are(screen, 3, 20, 1, 75, colours.light_grey));
    EXPECT_TRUE(backgrounds_are(screen, 1, 20, 76, 80, colours.blue));
    EXPECT_TRUE(backgrounds_are(screen, 21, 24, 1, 80, colours.blue));
    EXPECT_TRUE(backgrounds_are(screen, 25, 25, 1, 80, colours.black));
    EXPECT_TRUE(status_line_clean(screen));
    EXPECT_NE(screen.row_text(26).find_first_not_of(' '), std::string::npos)
        << "no status line to read";

    // A break and a key end trevalo; the multiplexer keeps its window, and its status line stays
    // clean.
    session.send("\x03");
    ASSERT_TRUE(session.wait_for_text("*Break*")) << session.terminal().screen_text();
    ASSERT_TRUE(session.press_until(arrow_up, [&](const VirtualTerminal& terminal) {
        return terminal.screen_text().find(GetParam().ended) != std::string::npos;
    })) << session.terminal().screen_text();
    EXPECT_TRUE(status_line_clean(session.terminal()));
    if (!GetParam().close_keys.empty()) {
        session.send(GetParam().close_keys);
        EXPECT_TRUE(session.wait_for_exit().has_value()) << session.terminal().screen_text();
    }
}

INSTANTIATE_TEST_SUITE_P(Multiplexers, InMultiplexer, ::testing::ValuesIn(multiplexers),
                         [](const ::testing::TestParamInfo<Multiplexer>& test) {
                             return std::string(test.param.name);
                         });

}  // namespace
}  // namespace trevalo::testing
