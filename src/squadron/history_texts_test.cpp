// The squadron histories: their order, their shape on the page, and that each is its own text.
#include "squadron/history_texts.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace trevalo {
namespace {

// The catalogue pairs histories with header rows by position, so the order is part of the contract.
constexpr std::array<std::string_view, 20> expected_codes = {
    "19",  "17",  "264",  "220",  "801",  "825",  "110",  "37",  "1",   "103",
    "II8", "AB1", "JG52", "JG26", "JG3",  "ZG26", "ZG52", "JG2", "ZG1", "STG2",
};

constexpr std::size_t framed_text_width = 69;

TEST(HistoryTexts, CodesFollowTheCatalogueOrderWithoutDuplicates) {
    std::set<std::string_view> seen;
    for (std::size_t index = 0; index < history_texts.size(); ++index) {
        EXPECT_EQ(history_texts[index].code, expected_codes[index]) << "row " << index;
        EXPECT_TRUE(seen.insert(history_texts[index].code).second)
            << "code " << history_texts[index].code << " appears twice";
    }
}

// A row given fewer lines shows blanks in their place, so the twelve lines must all
// carry text: only a single paragraph break may be empty, never the first or last line.
TEST(HistoryTexts, EachTextFillsTwelveLinesWithAtMostOneParagraphBreak) {
    for (const HistoryText& text : history_texts) {
        SCOPED_TRACE(std::string(text.code));
        EXPECT_FALSE(text.lines.front().empty());
        EXPECT_FALSE(text.lines.back().empty());
        std::size_t empty_lines = 0;
        for (const std::string_view line : text.lines) {
            if (line.empty()) {
                ++empty_lines;
            }
        }
        EXPECT_LE(empty_lines, 1U);
    }
}

TEST(HistoryTexts, LinesFitTheFramedLineWithoutPaddingAndShowOnScreen) {
    for (const HistoryText& text : history_texts) {
        for (std::size_t index = 0; index < text.lines.size(); ++index) {
            const std::string_view line = text.lines[index];
            SCOPED_TRACE(std::string(text.code) + " line " + std::to_string(index + 1));
            EXPECT_LE(display_width(line), framed_text_width) << line;
            EXPECT_TRUE(all_displayable(line)) << line;
            if (!line.empty()) {
                // The page adds the padding; stored blanks at either end would shift or hide text.
                EXPECT_NE(line.front(), ' ') << line;
                EXPECT_NE(line.back(), ' ') << line;
            }
        }
    }
}

// Short lines such as "and 4 pilots." may recur by chance; a longer shared line means a copied text.
TEST(HistoryTexts, NoTwoHistoriesShareALongLine) {
    constexpr std::size_t longest_shareable_line = 20;
    std::map<std::string_view, std::string_view> owner_of_line;
    for (const HistoryText& text : history_texts) {
        for (const std::string_view line : text.lines) {
            if (line.size() <= longest_shareable_line) {
                continue;
            }
            const auto [place, inserted] = owner_of_line.emplace(line, text.code);
            if (!inserted && place->second != text.code) {
                ADD_FAILURE() << "\"" << line << "\" is in both " << place->second << " and "
                              << text.code;
            }
        }
    }
}

TEST(HistoryTexts, EachHistoryTellsOfTheBattleOfTrevalo) {
    for (const HistoryText& text : history_texts) {
        std::string joined;
        for (const std::string_view line : text.lines) {
            joined.append(line).append(" ");
        }
        EXPECT_NE(joined.find("Trevalo"), std::string::npos) << text.code;
    }
}

}  // namespace
}  // namespace trevalo
