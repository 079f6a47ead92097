// The number and text grammars of typed answers.
#include "console/answer_parser.hpp"

#include <gtest/gtest.h>

namespace trevalo {
namespace {

// One number-grammar row: the line typed, the verdict expected, and the value, which is compared
// only for Accepted rows.
struct NumberCase {
    const char* line;
    NumberVerdict verdict;
    float value;
};

// clang-format off
constexpr NumberCase number_cases[] = {
    {"3",          NumberVerdict::Accepted, 3.0F},
    {"+3",         NumberVerdict::Accepted, 3.0F},
    {"3.0",        NumberVerdict::Accepted, 3.0F},
    {"  3  ",      NumberVerdict::Accepted, 3.0F},
    {"\t3\t",      NumberVerdict::Accepted, 3.0F},
    {"&H3",        NumberVerdict::Accepted, 3.0F},
    {"&h1F",       NumberVerdict::Accepted, 31.0F},
    {"&HFFFF",     NumberVerdict::Accepted, -1.0F},
    {"&H10000",    NumberVerdict::Accepted, 65536.0F},
    {"&O17",       NumberVerdict::Accepted, 15.0F},
    {"&17",        NumberVerdict::Accepted, 15.0F},
    {"",           NumberVerdict::Accepted, 0.0F},
    {"   ",        NumberVerdict::Accepted, 0.0F},
    {"4.5",        NumberVerdict::Accepted, 4.5F},
    {" 4 ",        NumberVerdict::Accepted, 4.0F},
    {"4.0",        NumberVerdict::Accepted, 4.0F},
    {"-1",         NumberVerdict::Accepted, -1.0F},
    {".5",         NumberVerdict::Accepted, 0.5F},
    {"1E2",        NumberVerdict::Accepted, 100.0F},
    {"1.5e-1",     NumberVerdict::Accepted, 0.15F},
    {"2D1",        NumberVerdict::Accepted, 20.0F},
    {"1E",         NumberVerdict::Accepted, 1.0F},
    {"-",          NumberVerdict::Accepted, 0.0F},
    {"1e-60",      NumberVerdict::Accepted, 0.0F},
    {"abc",        NumberVerdict::Redo,     0.0F},
    {"3abc",       NumberVerdict::Redo,     0.0F},
    {"3,4",        NumberVerdict::Redo,     0.0F},
    {"7 8",        NumberVerdict::Redo,     0.0F},
    {"1,2",        NumberVerdict::Redo,     0.0F},
    {"&H",         NumberVerdict::Accepted, 0.0F},
    {"&HG",        NumberVerdict::Redo,     0.0F},
    {"\"3\"",      NumberVerdict::Redo,     0.0F},
    {"1e39",       NumberVerdict::Overflow, 0.0F},
    {"-1e39",      NumberVerdict::Overflow, 0.0F},
    {"&H100000000", NumberVerdict::Overflow, 0.0F},
    {"3.4e38",     NumberVerdict::Accepted, 3.4e38F},
};
// clang-format on

TEST(NumberAnswer, ReadsTheGrammar) {
    for (const NumberCase& test : number_cases) {
        SCOPED_TRACE(test.line);
        // Redo and Overflow answers always carry 0, so their value is not compared.
        const NumberAnswer answer = parse_number_answer(test.line);
        EXPECT_EQ(answer.verdict, test.verdict);
        if (test.verdict == NumberVerdict::Accepted) {
            // EXPECT_FLOAT_EQ allows a few units in the last place, so "1.5e-1" matches 0.15F
            // despite decimal rounding.
            EXPECT_FLOAT_EQ(answer.value, test.value);
        }
    }
}

// Exact equality here checks the conversion to float bit for bit: 16777217 is one past 2 to the
// 24th, has no float of its own, and must round to 16777216.
TEST(NumberAnswer, StoresSinglePrecision) {
    EXPECT_EQ(parse_number_answer("0.1").value, 0.1F);
    EXPECT_EQ(parse_number_answer("16777217").value, 16777216.0F);
}

// When accepted is false, parse_text_answer must return nullopt and answer is not compared.
struct TextCase {
    const char* line;
    bool accepted;
    const char* answer;
};

// clang-format off
constexpr TextCase text_cases[] = {
    {" 12 ",            true,  "12"},
    {"",                true,  ""},
    {"19",              true,  "19"},
    {"  19  ",          true,  "19"},
    {"19,more",         false, ""},
    {"19 ,",            false, ""},
    {"\"  a b  \"",     true,  "  a b  "},
    {"\"open",          true,  "open"},
    {"\"a\" x",         false, ""},
    {"\"a\"  ",         true,  "a"},
    {"a b",             true,  "a b"},
    {"ab\t",            true,  "ab\t"},
    {"ab\t ",           true,  "ab\t"},
    {"\tJG52",          true,  "JG52"},
    {"01",              true,  "01"},
    {"1.0",             true,  "1.0"},
    {"Ab\"c",           true,  "Ab\"c"},
};
// clang-format on

TEST(TextAnswer, ReadsTheGrammar) {
    for (const TextCase& test : text_cases) {
        SCOPED_TRACE(test.line);
        const auto answer = parse_text_answer(test.line);
        // ASSERT ends the test on a mismatch, so *answer below is never taken from a nullopt.
        ASSERT_EQ(answer.has_value(), test.accepted);
        if (test.accepted) {
            EXPECT_EQ(*answer, test.answer);
        }
    }
}

}  // namespace
}  // namespace trevalo
