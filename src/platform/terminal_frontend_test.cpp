// Tests of the terminal front end's logic on a scripted terminal with a virtual clock: the first
// frame drawn without waiting for the terminal, late answers that redraw only a picture, answers
// read before the terminal is handed over, and keys kept throughout.
#include "platform/terminal_frontend.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/headless_frontend.hpp"

namespace trevalo {
namespace {

constexpr std::int64_t ms = 1'000'000;

// What an xterm that draws sixels and has the 256-colour palette answers to the start's queries
// (it ignores the kitty query).
constexpr std::string_view sixel_palette_answers =
    "\x1b]4;248;rgb:a8a8/a8a8/a8a8\x1b\\\x1b[6;16;8t\x1b[?63;1;2;4;6;9;15;22c";
constexpr std::string_view plain_answers = "\x1b[?62;22c";

// A terminal on a virtual clock: input arrives at set times, a read moves the clock on to the next
// arrival within its time or to its end, and everything written is kept with the time it was
// written at.
class ScriptedDevice final : public TerminalDevice {
public:
    struct Arrival {
        std::int64_t at_ns;
        std::string bytes;
    };
    struct Log {
        std::int64_t now_ns = 0;
        std::deque<Arrival> arrivals;
        std::string output;
        std::vector<std::string> calls;  // take, give back, close
        int reads = 0;
        // Where the output stood at each handing over, and the clock then.
        std::int64_t given_back_at_ns = -1;
    };

    explicit ScriptedDevice(Log& log) : m_log(log) {}

    std::int64_t now_ns() override { return m_log.now_ns; }
    void write(std::string_view bytes) override { m_log.output += bytes; }
    DeviceInput read(int timeout_ms) override {
        ++m_log.reads;
        DeviceInput input;
        const std::int64_t end_ns = timeout_ms < 0 ? std::numeric_limits<std::int64_t>::max()
                                                   : m_log.now_ns + timeout_ms * ms;
        if (!m_log.arrivals.empty() && m_log.arrivals.front().at_ns <= end_ns) {
            m_log.now_ns = std::max(m_log.now_ns, m_log.arrivals.front().at_ns);
            input.bytes = m_log.arrivals.front().bytes;
            m_log.arrivals.pop_front();
        } else if (timeout_ms < 0) {
            input.closed = true;
        } else {
            m_log.now_ns = end_ns;
        }
        return input;
    }
    bool take_resize() override { return false; }
    TerminalSize window_size() override { return TerminalSize{80, 25, 8, 16}; }
    void take(std::string_view take_over, std::string_view) override {
        m_log.calls.emplace_back("take");
        m_log.output += take_over;
    }
    void rearm(std::string_view) override {}
    void give_back(std::string_view restore) override {
        m_log.calls.emplace_back("give back");
        m_log.output += restore;
        m_log.given_back_at_ns = m_log.now_ns;
    }
    void discard_input() override {}
    void close() override { m_log.calls.emplace_back("close"); }

private:
    Log& m_log;
};

TerminalTraits asking_traits() {
    TerminalTraits traits;
    traits.depth = ColourDepth::Standard;
    traits.ask_palette = true;
    traits.pictures = PictureChoice::Ask;
    return traits;
}

// The console's screens for the views presented: a picture on the graphics screen, or text.
struct Screens {
    HeadlessFrontend headless;
    Console console{headless};

    ConsoleView picture() {
        console.select_mode(DisplayMode::Vga12h);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                console.vga_screen().plot(x, y, static_cast<std::uint8_t>(1 + (x / 80 + y) % 15));
            }
        }
        return console.view();
    }
    ConsoleView text(std::string_view line) {
        console.select_mode(DisplayMode::Text);
        console.set_colours(ColourPair{15, 1});
        console.print_line(line);
        return console.view();
    }
};

bool has_sixel(std::string_view bytes) {
    return bytes.find("\x1bPq") != std::string_view::npos;
}
bool has_half_blocks(std::string_view bytes) {
    return bytes.find("\xe2\x96\x80") != std::string_view::npos;
}
bool has_256_colours(std::string_view bytes) {
    return bytes.find("38;5;") != std::string_view::npos ||
           bytes.find("48;5;") != std::string_view::npos;
}

TEST(TerminalFrontend, TheFirstFrameIsDrawnWithoutWaitingForTheTerminal) {
    ScriptedDevice::Log log;
    Screens screens;
    TerminalFrontend frontend(std::make_unique<ScriptedDevice>(log), asking_traits());
    // The queries go out with the terminal taken over, and the picture follows at once.
    const std::size_t queries = log.output.find("\x1b[c");
    ASSERT_NE(queries, std::string::npos);
    frontend.present(screens.picture());
    EXPECT_EQ(log.reads, 0) << "the terminal was waited for";
    EXPECT_TRUE(has_half_blocks(log.output.substr(queries)));
}

TEST(TerminalFrontend, AnAnswerWhileThePictureShowsRedrawsItAndIsNoKey) {
    ScriptedDevice::Log log;
    log.arrivals = {{30 * ms, std::string(sixel_palette_answers)}, {500 * ms, "x"}};
    Screens screens;
    TerminalFrontend frontend(std::make_unique<ScriptedDevice>(log), asking_traits());
    frontend.present(screens.picture());
    const std::size_t first_frame_end = log.output.size();
    EXPECT_FALSE(has_sixel(log.output));

    const InputEvent key = frontend.wait_for_key(std::nullopt);
    EXPECT_EQ(key.key, character_key('x'));
    EXPECT_EQ(log.now_ns, 500 * ms);
    EXPECT_TRUE(has_sixel(log.output.substr(first_frame_end))) << "the picture was not redrawn";

    // The palette was told while the picture showed, before any text page: text is in 256 colours.
    const std::size_t before_text = log.output.size();
    frontend.present(screens.text("Main Menu"));
    EXPECT_TRUE(has_256_colours(log.output.substr(before_text)));
}

TEST(TerminalFrontend, AnAnswerWhileATextPageShowsLeavesItAsItIs) {
    ScriptedDevice::Log log;
    log.arrivals = {{40 * ms, std::string(sixel_palette_answers)}, {100 * ms, "y"}};
    Screens screens;
    TerminalFrontend frontend(std::make_unique<ScriptedDevice>(log), asking_traits());
    const ConsoleView page = screens.text("Quotations");
    frontend.present(page);
    const std::size_t page_end = log.output.size();

    EXPECT_EQ(frontend.wait_for_key(std::nullopt).key, character_key('y'));
    frontend.present(page);
    EXPECT_EQ(log.output.size(), page_end) << "the text page was drawn again";

    // The page's colours stay the 16 of the terminal's theme for the rest of the run; the next
    // picture is drawn as the answer said.
    frontend.present(screens.text("Main Menu"));
    EXPECT_FALSE(has_256_colours(log.output.substr(page_end)));
    const std::size_t before_picture = log.output.size();
    frontend.present(screens.picture());
    EXPECT_TRUE(has_sixel(log.output.substr(before_picture)));
}

TEST(TerminalFrontend, AnswersOnTheirWayAreReadBeforeTheTerminalIsHandedOver) {
    struct Case {
        const char* name;
        std::vector<ScriptedDevice::Arrival> arrivals;
        std::int64_t handed_over_at_ns;  // when the terminal went to the other program
    };
    // clang-format off
    const Case cases[] = {
        {"an answer on its way",      {{20 * ms, "k"}, {400 * ms, std::string(plain_answers)}}, 400 * ms},
        {"a terminal that is silent", {{20 * ms, "k"}},                                         1000 * ms},
    };
    // clang-format on
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ScriptedDevice::Log log;
        log.arrivals.assign(test.arrivals.begin(), test.arrivals.end());
        Screens screens;
        TerminalFrontend frontend(std::make_unique<ScriptedDevice>(log), asking_traits());
        frontend.present(screens.text("Launching"));
        log.now_ns = 10 * ms;
        frontend.suspend();
        EXPECT_EQ(log.given_back_at_ns, test.handed_over_at_ns);
        // A key typed meanwhile is kept for the program, and the answer is none.
        frontend.resume();
        EXPECT_EQ(frontend.poll_key().key, character_key('k'));
        EXPECT_EQ(frontend.poll_key().status, InputStatus::Timeout);

        // Later hand-overs wait no more, the terminal silent or not.
        log.now_ns = 5000 * ms;
        frontend.suspend();
        EXPECT_EQ(log.given_back_at_ns, 5000 * ms);
        frontend.resume();
        frontend.close();
        EXPECT_EQ(log.given_back_at_ns, 5000 * ms);
        EXPECT_EQ(log.calls.back(), "close");
    }
}

TEST(TerminalFrontend, ATerminalNotAskedIsNeitherAskedNorWaitedFor) {
    for (const PictureChoice choice :
         {PictureChoice::HalfBlocks, PictureChoice::Sixel, PictureChoice::Kitty}) {
        ScriptedDevice::Log log;
        TerminalTraits traits;
        traits.pictures = choice;
        Screens screens;
        TerminalFrontend frontend(std::make_unique<ScriptedDevice>(log), traits);
        frontend.present(screens.picture());
        EXPECT_EQ(has_sixel(log.output), choice == PictureChoice::Sixel);
        frontend.close();
        EXPECT_EQ(log.output.find("\x1b[c"), std::string::npos);
        EXPECT_EQ(log.reads, 0);
        EXPECT_EQ(log.given_back_at_ns, 0);
    }
}

}  // namespace
}  // namespace trevalo
