// Paths through text and back keep every letter, on Windows as elsewhere.
#include "dosname/path_text.hpp"

#include <gtest/gtest.h>

#include "support/temporary_tree.hpp"

namespace trevalo {
namespace {

namespace fs = std::filesystem;

TEST(PathTextTest, ARoundTripThroughTextKeepsLettersOutsideAscii) {
    testing::TemporaryTree tree;
    // Polish, French and Greek letters, and one outside the 16-bit range.
    const fs::path folder = tree.root() / path_of_utf8("Gry/Kraków/été/Ωμέγα/\xf0\x9f\x9b\xa9");
    fs::create_directories(folder);
    const std::string text = utf8_of_path(folder);
    EXPECT_NE(text.find("Krak\xc3\xb3w"), std::string::npos) << text;
    EXPECT_EQ(path_of_utf8(text), folder);
    EXPECT_TRUE(fs::is_directory(path_of_utf8(text)));
    EXPECT_EQ(utf8_of_path(path_of_utf8("C:\\GAMES\\KOV")), "C:\\GAMES\\KOV");
}

}  // namespace
}  // namespace trevalo
