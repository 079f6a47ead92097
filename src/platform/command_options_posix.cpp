// Command-line options through getopt_long, with the error messages phrased here rather than by
// the C library, so that each wrong command line gives exactly one line.
#include "platform/command_options.hpp"

#include <getopt.h>

#include <string_view>

namespace trevalo {
namespace {

// getopt_long answers a long option with its row's number above every byte value.
constexpr int first_long_answer = 256;

struct GetoptTables {
    std::string short_names;           // a leading ':' makes a missing value its own answer
    std::vector<option> long_options;  // ends with the all-zero row getopt_long looks for
};

GetoptTables getopt_tables(std::span<const CommandOption> table) {
    GetoptTables tables{.short_names = ":", .long_options = {}};
    for (std::size_t row = 0; row < table.size(); ++row) {
        const CommandOption& entry = table[row];
        const int has_value = entry.takes_value ? required_argument : no_argument;
        tables.long_options.push_back(
            option{entry.long_name, has_value, nullptr, first_long_answer + static_cast<int>(row)});
        if (entry.short_name != 0) {
            tables.short_names += entry.short_name;
            if (entry.takes_value) {
                tables.short_names += ':';
            }
        }
    }
    tables.long_options.push_back(option{nullptr, 0, nullptr, 0});
    return tables;
}

// The table's row of a getopt answer; null for an answer no row gave.
const CommandOption* row_of(std::span<const CommandOption> table, int answer) {
    if (answer >= first_long_answer) {
        const auto row = static_cast<std::size_t>(answer - first_long_answer);
        return row < table.size() ? &table[row] : nullptr;
    }
    for (const CommandOption& candidate : table) {
        if (candidate.short_name != 0 && candidate.short_name == answer) {
            return &candidate;
        }
    }
    return nullptr;
}

// A long option no row answers: unknown, or a shortening that fits several names.
std::string unknown_long_option(std::span<const CommandOption> table, std::string_view word) {
    const std::string_view given = word.substr(2, word.find('=') - 2);
    std::string fitting;
    int count = 0;
    for (const CommandOption& entry : table) {
        if (std::string_view(entry.long_name).starts_with(given)) {
            fitting += (count++ == 0 ? "--" : ", --") + std::string(entry.long_name);
        }
    }
    if (count > 1 && !given.empty()) {
        return "option '--" + std::string(given) + "' is ambiguous: " + fitting;
    }
    return "unknown option '" + std::string(word) + "'";
}

// The one line for getopt's '?' (unknown option, or a value given to one that takes none) and
// ':' (a missing value) answers.
std::string option_error(std::span<const CommandOption> table, int found, std::string_view word) {
    const CommandOption* entry = row_of(table, optopt);
    if (found == '?' && entry != nullptr && optopt >= first_long_answer) {
        return "option '--" + std::string(entry->long_name) + "' takes no value";
    }
    if (found == ':' && entry != nullptr && optopt >= first_long_answer) {
        // MinGW-w64's getopt_long answers ':' for a value given to an option that takes none,
        // where glibc's answers '?': the table says which it is.
        return "option '--" + std::string(entry->long_name) +
               (entry->takes_value ? "' needs a value" : "' takes no value");
    }
    const std::string letter(1, static_cast<char>(optopt));
    if (found == ':') {
        return "option '-" + letter + "' needs a value";
    }
    if (optopt != 0) {
        return "unknown option '-" + letter + "'";
    }
    return word.starts_with("--") ? unknown_long_option(table, word)
                                  : "unknown option '" + std::string(word) + "'";
}

}  // namespace

ParsedCommand parse_command_options(int argc, char** argv, std::span<const CommandOption> table) {
    ParsedCommand parsed;
    const GetoptTables tables = getopt_tables(table);
    opterr = 0;  // messages are written by the caller, from parsed.error
    optind = 0;  // 0 rather than 1 starts getopt afresh, should it have run before
    for (;;) {
        const int found = getopt_long(argc, argv, tables.short_names.c_str(),
                                      tables.long_options.data(), nullptr);
        if (found == -1) {
            break;
        }
        // The word read last: the unknown long option, when getopt names no option character.
        const std::string_view word = optind > 0 && optind <= argc ? argv[optind - 1] : "";
        const CommandOption* entry = found == '?' || found == ':' ? nullptr : row_of(table, found);
        if (entry == nullptr) {
            parsed.error = option_error(table, found, word);
            return parsed;
        }
        parsed.options.push_back(
            CommandOptionValue{entry->long_name, optarg != nullptr ? optarg : std::string()});
    }
    for (int index = optind; index < argc; ++index) {
        parsed.operands.emplace_back(argv[index]);
    }
    return parsed;
}

}  // namespace trevalo
