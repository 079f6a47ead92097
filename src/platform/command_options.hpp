// The options and operands of a program's command line, read with the C library's getopt_long.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace trevalo {

// One option the program takes: "--name", and "-c" when short_name is not 0.
struct CommandOption {
    const char* long_name;
    char short_name = 0;
    bool takes_value = false;
};

struct CommandOptionValue {
    const char* long_name;  // the table's own name of the option given
    std::string value;      // empty for an option that takes none
};

struct ParsedCommand {
    std::vector<CommandOptionValue> options;  // in the order given
    std::vector<std::string> operands;        // every other word, options and operands may mix
    std::string error;                        // one line when the command line is wrong
};

// Reads argv as GNU programs do: "--" ends the options, long names may be shortened while they
// stay unambiguous, "-o FILE", "-oFILE" and "--output=FILE" are the same.
ParsedCommand parse_command_options(int argc, char** argv, std::span<const CommandOption> table);

}  // namespace trevalo
