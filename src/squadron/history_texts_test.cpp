// The squadron histories: their order, their shape on the page, and that each is its own text.
#include "squadron/history_texts.hpp"
#include "squadron/squadrons.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace trevalo {
namespace {

// The header page tests the codes in this order, and the menus list their rows in it.
constexpr std::array<std::string_view, 20> expected_codes = {
    "19",  "17",  "264",  "220",  "801", "825",  "110",  "37",  "1",   "103",
    "II8", "AB1", "JG52", "JG26", "JG3", "ZG26", "ZG52", "JG2", "ZG1", "STG2",
};

// A blank stays between the text and the frame: 70 columns inside, one of margin on either side.
constexpr std::size_t history_text_width = 68;

TEST(HistoryTexts, CodesFollowTheCatalogueOrderWithoutDuplicates) {
    std::set<std::string_view> seen;
    ASSERT_EQ(squadrons.size(), expected_codes.size());
    for (std::size_t index = 0; index < squadrons.size(); ++index) {
        EXPECT_EQ(squadrons[index].code(), expected_codes[index]) << "row " << index;
        EXPECT_TRUE(seen.insert(squadrons[index].code()).second)
            << "code " << squadrons[index].code() << " appears twice";
    }
}

// A row given fewer lines shows blanks in their place, so the twelve lines must all
// carry text: only a single paragraph break may be empty, never the first or last line.
TEST(HistoryTexts, EachTextFillsTwelveLinesWithAtMostOneParagraphBreak) {
    for (const Squadron& squadron : squadrons) {
        SCOPED_TRACE(std::string(squadron.code()));
        EXPECT_FALSE(squadron.history.front().empty());
        EXPECT_FALSE(squadron.history.back().empty());
        std::size_t empty_lines = 0;
        for (const std::string_view line : squadron.history) {
            if (line.empty()) {
                ++empty_lines;
            }
        }
        EXPECT_LE(empty_lines, 1U);
    }
}

TEST(HistoryTexts, LinesFitTheFramedLineWithoutPaddingAndShowOnScreen) {
    for (const Squadron& squadron : squadrons) {
        for (std::size_t index = 0; index < squadron.history.size(); ++index) {
            const std::string_view line = squadron.history[index];
            SCOPED_TRACE(std::string(squadron.code()) + " line " + std::to_string(index + 1));
            EXPECT_LE(display_width(line), history_text_width) << line;
            EXPECT_TRUE(all_displayable(line)) << line;
            if (!line.empty()) {
                // The page adds the padding; stored blanks at either end would shift or hide text.
                EXPECT_NE(line.front(), ' ') << line;
                EXPECT_NE(line.back(), ' ') << line;
            }
        }
    }
}

// Short lines such as "and 4 pilots." may recur by chance; a longer shared line means a copied
// text.
TEST(HistoryTexts, NoTwoHistoriesShareALongLine) {
    constexpr std::size_t longest_shareable_line = 20;
    std::map<std::string_view, std::string_view> owner_of_line;
    for (const Squadron& squadron : squadrons) {
        for (const std::string_view line : squadron.history) {
            if (line.size() <= longest_shareable_line) {
                continue;
            }
            const auto [place, inserted] = owner_of_line.emplace(line, squadron.code());
            if (!inserted && place->second != squadron.code()) {
                ADD_FAILURE() << "\"" << line << "\" is in both " << place->second << " and "
                              << squadron.code();
            }
        }
    }
}

TEST(HistoryTexts, EachHistoryTellsOfTheBattleOfTrevalo) {
    for (const Squadron& squadron : squadrons) {
        std::string joined;
        for (const std::string_view line : squadron.history) {
            joined.append(line).append(" ");
        }
        EXPECT_NE(joined.find("Trevalo"), std::string::npos) << squadron.code();
    }
}

}  // namespace
}  // namespace trevalo
