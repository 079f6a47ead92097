// The command-line reader: options, values and operands as the two programs take them, and the
// one-line message of each wrong command line.
#include "platform/command_options.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace trevalo {
namespace {

constexpr std::array<CommandOption, 3> view_options = {{
    {.long_name = "help", .short_name = 'h'},
    {.long_name = "version"},
    {.long_name = "output", .short_name = 'o', .takes_value = true},
}};

ParsedCommand parse(std::vector<std::string> words) {
    words.insert(words.begin(), "trevalo-view");
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return parse_command_options(static_cast<int>(words.size()), argv.data(), view_options);
}

// Options as "name=value", in the order given; operands after "|".
std::string summary(const ParsedCommand& parsed) {
    std::string text;
    for (const CommandOptionValue& option : parsed.options) {
        text += std::string(option.long_name) + "=" + option.value + " ";
    }
    text += "|";
    for (const std::string& operand : parsed.operands) {
        text += " " + operand;
    }
    return text;
}

TEST(CommandOptionsTest, ReadsOptionsValuesAndOperandsInAnyOrder) {
    struct Case {
        std::vector<std::string> words;
        std::string expected;
    };
    const Case cases[] = {
        {{}, "|"},
        {{"PIC.BMP"}, "| PIC.BMP"},
        {{"PIC.BMP", "-o", "out.png"}, "output=out.png | PIC.BMP"},
        {{"-o", "out.png", "PIC.BMP"}, "output=out.png | PIC.BMP"},
        {{"-oout.png", "PIC.BMP"}, "output=out.png | PIC.BMP"},
        {{"--output=out.png", "PIC.BMP"}, "output=out.png | PIC.BMP"},
        {{"--out", "out.png", "PIC.BMP"}, "output=out.png | PIC.BMP"},
        {{"--help"}, "help= |"},
        {{"-h", "--vers"}, "help= version= |"},
        // "--" ends the options: a picture may be called "-o".
        {{"--", "-o"}, "| -o"},
        // A lone "-" is an operand, as in every program of this system.
        {{"-"}, "| -"},
    };
    for (const Case& test : cases) {
        const ParsedCommand parsed = parse(test.words);
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(summary(parsed), test.expected);
    }
}

TEST(CommandOptionsTest, AWrongCommandLineIsNamedInOneLine) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--colour"}, "unknown option '--colour'"},
        {{"-x"}, "unknown option '-x'"},
        {{"PIC.BMP", "-o"}, "option '-o' needs a value"},
        {{"PIC.BMP", "--output"}, "option '--output' needs a value"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"--version=2"}, "option '--version' takes no value"},
    };
    for (const auto& [words, expected] : cases) {
        EXPECT_EQ(parse(words).error, expected) << words.front();
    }
}

// A shortening that fits several long names is named with them; one that fits one name, or a whole
// name that begins another, is taken.
TEST(CommandOptionsTest, AnAmbiguousShorteningNamesTheOptionsItFits) {
    constexpr std::array<CommandOption, 3> table = {{
        {.long_name = "day"},
        {.long_name = "directory", .takes_value = true},
        {.long_name = "dry-run"},
    }};
    const auto parse_with_table = [&](std::vector<std::string> words) {
        words.insert(words.begin(), "trevalo");
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        return parse_command_options(static_cast<int>(words.size()), argv.data(), table);
    };
    EXPECT_EQ(parse_with_table({"--d"}).error,
              "option '--d' is ambiguous: --day, --directory, --dry-run");
    EXPECT_EQ(parse_with_table({"--d=x"}).error,
              "option '--d' is ambiguous: --day, --directory, --dry-run");
    EXPECT_EQ(summary(parse_with_table({"--dr", "--di", "KOV"})), "dry-run= directory=KOV |");
    EXPECT_EQ(summary(parse_with_table({"--day"})), "day= |");
    EXPECT_EQ(parse_with_table({"--night"}).error, "unknown option '--night'");
}

// getopt keeps its place between calls; a second reading must start from the first word again.
TEST(CommandOptionsTest, EachReadingStartsAfresh) {
    ASSERT_EQ(summary(parse({"-o", "a.png", "A.BMP"})), "output=a.png | A.BMP");
    EXPECT_EQ(summary(parse({"B.BMP"})), "| B.BMP");
    EXPECT_EQ(parse({"-q"}).error, "unknown option '-q'");
    EXPECT_EQ(summary(parse({"--help"})), "help= |");
}

}  // namespace
}  // namespace trevalo
