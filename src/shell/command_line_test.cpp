// Splitting command lines into words and telling the file commands from programs.
#include "shell/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trevalo {
namespace {

// One table row holds a line, the verb it should give, and the words expected after the command
// word.
struct ParseCase {
    std::string_view line;
    CommandVerb verb;
    std::vector<std::string_view> arguments;
};

// The cases cover mixed case, tabs, blanks before and after, a word that only begins with a verb
// ("copyx"), and lines with no words, which must give Empty.
TEST(CommandLineTest, FindsTheVerbWithoutRegardToCaseAndSplitsAtBlanks) {
    const std::vector<ParseCase> cases = {
        {"copy side\\allied\\*.* ..", CommandVerb::Copy, {"side\\allied\\*.*", ".."}},
        {"COPY SQUADATA\\BIN\\SQDDAY\\KOV.EXE",
         CommandVerb::Copy,
         {"SQUADATA\\BIN\\SQDDAY\\KOV.EXE"}},
        {"  del\t*.?qm  ", CommandVerb::Delete, {"*.?qm"}},
        {"Erase x", CommandVerb::Delete, {"x"}},
        {"ren ????????.1qm ????????.sqm", CommandVerb::Rename, {"????????.1qm", "????????.sqm"}},
        {"RENAME a b", CommandVerb::Rename, {"a", "b"}},
        {"KOV.EXE", CommandVerb::Program, {}},
        {"copyx a", CommandVerb::Program, {"a"}},
        {"", CommandVerb::Empty, {}},
        {" \t ", CommandVerb::Empty, {}},
    };
    for (const ParseCase& test : cases) {
        const CommandLine command = parse_command_line(test.line);
        // Streaming the line names the failing case in the test output.
        EXPECT_EQ(command.verb, test.verb) << test.line;
        EXPECT_EQ(command.arguments, test.arguments) << test.line;
    }
    // The leading blanks are dropped from the word, and a "-x" argument leaves it untouched.
    EXPECT_EQ(parse_command_line("  KOV.EXE -x").word, "KOV.EXE");
}

TEST(CommandLineTest, TellsFileCommandsFromProgramsAndDropsSwitches) {
    EXPECT_TRUE(is_file_command("copy a .."));
    EXPECT_TRUE(is_file_command("DEL KOV.EXE"));
    EXPECT_TRUE(is_file_command("ren a b"));
    EXPECT_FALSE(is_file_command("KOV.EXE"));
    EXPECT_FALSE(is_file_command(""));
    // The switches are dropped wherever they stand, and the operands keep their order.
    const CommandLine command = parse_command_line("copy /Y a /B ..");
    EXPECT_EQ(operands(command), (std::vector<std::string_view>{"a", ".."}));
}

}  // namespace
}  // namespace trevalo
