// The start of a run on the headless front end with a picture file in the data directory: what the
// screen shows at each wait, from the intro picture through the quotations page to the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_flow.hpp"
#include "console/headless_frontend.hpp"
#include "support/bitmap_builder.hpp"
#include "support/flow_timeline.hpp"
#include "support/recording_shell.hpp"
#include "support/reference_viewer.hpp"
#include "support/temporary_tree.hpp"

namespace trevalo {
namespace {

namespace fs = std::filesystem;

// What the user sees while the program blocks for a key.
struct Snapshot {
    DisplayMode mode = DisplayMode::Text;
    TextScreen text;
    VgaScreen vga;
    int cursor_row = 0;
    int cursor_column = 0;

    std::string trimmed(int row) const { return testing::trimmed_row(text, row); }
};

// The headless front end's keys and clock, keeping a copy of the screen at every wait for a key.
class SnapshotFrontend final : public testing::WatchingFrontend {
public:
    std::vector<Snapshot> waits;

private:
    void presented(const ConsoleView& view) override {
        m_shown = Snapshot{view.mode, view.text, view.vga, view.cursor_row, view.cursor_column};
    }
    void waiting(std::optional<Ticks>) override { waits.push_back(m_shown); }

    Snapshot m_shown;
};

class IntroFlowTest : public ::testing::Test {
protected:
    testing::TemporaryTree data_directory;
    testing::WorkingDirectoryGuard working_directory;
    SnapshotFrontend frontend;
    Console console{frontend};
    testing::RecordingShell shell;

    void SetUp() override { fs::current_path(data_directory.root()); }
    void put_picture(const std::vector<std::uint8_t>& bytes) {
        data_directory.write("INTRO.BMP", std::string(bytes.begin(), bytes.end()));
    }
    // Runs until the keyboard runs dry at a prompt.
    void run() { (void)run_program(console, shell); }
};

std::vector<std::uint8_t> demo_picture() {
    const std::string bytes = testing::TemporaryTree::read_file(
        fs::path(TREVALO_SOURCE_DIR) / "demo" / "game" / "TREVALO" / "INTRO.BMP");
    return {bytes.begin(), bytes.end()};
}

void expect_quotations_page(const Snapshot& shown) {
    EXPECT_EQ(shown.mode, DisplayMode::Text);
    EXPECT_EQ(shown.trimmed(1).front(), '`');
    for (int row = 1; row <= 23; ++row) {
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(shown.text.at(row, column).background, 1) << row << ", " << column;
        }
    }
    EXPECT_EQ(shown.text.at(3, 40).foreground, 12);  // an attribution
    EXPECT_EQ(shown.text.at(5, 40).foreground, 15);  // a quotation
    for (int row : {24, 25}) {
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(shown.text.at(row, column), (Cell{' ', 7, 0})) << row << ", " << column;
        }
    }
    EXPECT_EQ(shown.cursor_row, 24);
    EXPECT_EQ(shown.cursor_column, 1);
}

TEST_F(IntroFlowTest, TheDemoPictureThenTheQuotationsThenTheMenuTakingTheTypedAheadEnters) {
    const std::vector<std::uint8_t> picture = demo_picture();
    ASSERT_EQ(picture.size(), 14U + 40U + 64U + 320U * 480U);
    put_picture(picture);
    frontend.keyboard.press(enter_key);
    frontend.keyboard.press(enter_key);
    run();

    ASSERT_GE(frontend.waits.size(), 3U);
    const Snapshot& at_picture = frontend.waits[0];
    const testing::ReferenceScreen expected = testing::reference_show(picture);
    EXPECT_EQ(at_picture.mode, DisplayMode::Vga12h);
    EXPECT_TRUE(at_picture.vga.pixels() == expected.screen.pixels());
    for (int index = 0; index < 16; ++index) {
        EXPECT_EQ(at_picture.vga.palette(static_cast<std::uint8_t>(index)),
                  expected.screen.palette(static_cast<std::uint8_t>(index)));
    }

    expect_quotations_page(frontend.waits[1]);

    // Both Enters were read at the menu prompt as empty answers.
    const Snapshot& at_menu = frontend.waits.back();
    EXPECT_EQ(at_menu.mode, DisplayMode::Text);
    EXPECT_EQ(at_menu.trimmed(21), "Choose 1-4");
    EXPECT_EQ(at_menu.trimmed(23), "Choose 1-4");
    EXPECT_EQ(at_menu.trimmed(24), " Choose KOV Trevalo mode >>");
    EXPECT_EQ(data_directory.names(), (std::vector<std::string>{"INTRO.BMP"}));
}

TEST_F(IntroFlowTest, ThreeAtThePictureAndEnterAtTheQuotationsChooseTheAlliedMode) {
    put_picture(demo_picture());
    frontend.keyboard.type("3\n");
    run();
    ASSERT_GE(frontend.waits.size(), 3U);
    EXPECT_EQ(frontend.waits[0].mode, DisplayMode::Vga12h);
    expect_quotations_page(frontend.waits[1]);
    // The menu took 3 at once: its page is gone, with no refusal, and another page waits.
    for (int row = 1; row <= 24; ++row) {
        const std::string line = frontend.waits.back().trimmed(row);
        EXPECT_EQ(line.find("Choose 1-4"), std::string::npos) << row;
        EXPECT_EQ(line.find("Choose KOV Trevalo mode"), std::string::npos) << row;
    }
    EXPECT_EQ(frontend.waits.size(), 3U);
}

TEST_F(IntroFlowTest, APictureOfAnotherDepthLeavesItsLabelOnTheTextScreen) {
    testing::BitmapBuilder file;
    file.file_header().windows_header(4, 4, 16).repeat(0x33, 32);
    put_picture(file.build());
    frontend.keyboard.press(other_key);
    frontend.keyboard.press(other_key);
    run();
    ASSERT_GE(frontend.waits.size(), 2U);
    const Snapshot& at_picture = frontend.waits[0];
    EXPECT_EQ(at_picture.mode, DisplayMode::Text);
    EXPECT_EQ(at_picture.trimmed(1), "None");
    for (int row = 2; row <= 25; ++row) {
        EXPECT_EQ(at_picture.trimmed(row), "") << row;
    }
    expect_quotations_page(frontend.waits[1]);
}

TEST_F(IntroFlowTest, WithoutAPictureTheFirstWaitIsOnABlankScreenAndNoFileAppears) {
    frontend.keyboard.press(other_key);
    frontend.keyboard.press(other_key);
    run();
    ASSERT_GE(frontend.waits.size(), 2U);
    const Snapshot& at_picture = frontend.waits[0];
    EXPECT_EQ(at_picture.mode, DisplayMode::Text);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(at_picture.trimmed(row), "") << row;
    }
    expect_quotations_page(frontend.waits[1]);
    EXPECT_TRUE(data_directory.names().empty());
}

}  // namespace
}  // namespace trevalo
