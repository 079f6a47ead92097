// Splitting a command line into its command word and arguments, and telling the forms apart.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace trevalo {

enum class CommandVerb : std::uint8_t {
    Empty,    // nothing but blanks
    Copy,     // "copy"
    Delete,   // "del", "erase"
    Rename,   // "ren", "rename"
    Program,  // anything else: the name of a program to start
};

struct CommandLine {
    CommandVerb verb = CommandVerb::Empty;
    std::string_view word;                    // the first word as written
    std::vector<std::string_view> arguments;  // the other words, switches ("/Y") included
};

// Words are separated by blanks and tabs; the command word is compared without regard to case.
CommandLine parse_command_line(std::string_view line);

// Whether a line is one of the file commands (copy, del, ren) rather than a program to start.
bool is_file_command(std::string_view line);

// The arguments that are not switches: DOS reads a word that starts with "/" as a switch.
std::vector<std::string_view> operands(const CommandLine& command);

}  // namespace trevalo
