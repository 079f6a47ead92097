// Parsing command lines into words.
#include "shell/command_line.hpp"

#include <array>

#include "dosname/dos_pattern.hpp"

namespace trevalo {
namespace {

struct VerbName {
    std::string_view name;
    CommandVerb verb;
};

// The command words the file commands answer to; add a synonym by adding a row.
// clang-format off
constexpr std::array verb_names = {
    VerbName{.name = "copy",   .verb = CommandVerb::Copy},
    VerbName{.name = "del",    .verb = CommandVerb::Delete},
    VerbName{.name = "erase",  .verb = CommandVerb::Delete},
    VerbName{.name = "ren",    .verb = CommandVerb::Rename},
    VerbName{.name = "rename", .verb = CommandVerb::Rename},
};
// clang-format on

constexpr bool is_blank(char c) {
    // Only a space and a tab separate words, so a carriage return or a newline stays part of the
    // word it touches.
    return c == ' ' || c == '\t';
}

}  // namespace

// Each word is a view into line, so the text line refers to must outlive the CommandLine returned.
// For example, "  del\t*.?qm  " gives the words "del" and "*.?qm".
CommandLine parse_command_line(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && is_blank(line[at])) {
            ++at;
        }
        const std::size_t start = at;
        while (at < line.size() && !is_blank(line[at])) {
            ++at;
        }
        // This skips the empty run that trailing blanks leave: after "a  " the outer loop passes
        // the blanks and finds nothing more.
        if (at > start) {
            words.push_back(line.substr(start, at - start));
        }
    }
    CommandLine command;
    // A line of nothing but blanks keeps the verb Empty and an empty word.
    if (words.empty()) {
        return command;
    }
    command.word = words.front();
    command.arguments.assign(words.begin() + 1, words.end());
    // Program is the default, and the first matching row in table order decides. "copyx" matches
    // no row, so it stays a program.
    command.verb = CommandVerb::Program;
    for (const VerbName& entry : verb_names) {
        if (same_name(entry.name, command.word)) {
            command.verb = entry.verb;
            break;
        }
    }
    return command;
}

// This parses the whole line again. An empty line parses to Empty, so the answer is false.
bool is_file_command(std::string_view line) {
    const CommandVerb verb = parse_command_line(line).verb;
    return verb == CommandVerb::Copy || verb == CommandVerb::Delete || verb == CommandVerb::Rename;
}

std::vector<std::string_view> operands(const CommandLine& command) {
    std::vector<std::string_view> result;
    for (const std::string_view argument : command.arguments) {
        // parse_command_line pushes only non-empty words, so front() has a character to read. For
        // "copy /Y a /B .." this keeps "a" and "..", in order.
        if (argument.front() != '/') {
            result.push_back(argument);
        }
    }
    return result;
}

}  // namespace trevalo
