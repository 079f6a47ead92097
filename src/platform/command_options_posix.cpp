// Command-line options through getopt_long, with the error messages phrased here rather than by
// the C library, so that each wrong command line gives exactly one line.
#include "platform/command_options.hpp"

#include <getopt.h>

#include <string_view>

namespace trevalo {

ParsedCommand parse_command_options(int argc, char** argv, std::span<const CommandOption> table) {
    ParsedCommand parsed;
    // A leading ':' makes a missing value its own answer; the short names follow.
    std::string short_names = ":";
    std::vector<option> long_options;
    // getopt_long answers a long option with its row's number above every byte value.
    constexpr int first_long_answer = 256;
    for (std::size_t row = 0; row < table.size(); ++row) {
        const CommandOption& entry = table[row];
        const int has_value = entry.takes_value ? required_argument : no_argument;
        long_options.push_back(
            option{entry.long_name, has_value, nullptr, first_long_answer + static_cast<int>(row)});
        if (entry.short_name != 0) {
            short_names += entry.short_name;
            if (entry.takes_value) {
                short_names += ':';
            }
        }
    }
    long_options.push_back(option{nullptr, 0, nullptr, 0});

    opterr = 0;  // messages are written by the caller, from parsed.error
    optind = 0;  // 0 rather than 1 starts getopt afresh, should it have run before
    for (;;) {
        const int found =
            getopt_long(argc, argv, short_names.c_str(), long_options.data(), nullptr);
        if (found == -1) {
            break;
        }
        // The word read last: the unknown long option, when getopt names no option character.
        const std::string_view word = optind > 0 && optind <= argc ? argv[optind - 1] : "";
        if (found == '?') {
            if (optopt >= first_long_answer) {
                parsed.error =
                    "option '--" +
                    std::string(
                        table[static_cast<std::size_t>(optopt - first_long_answer)].long_name) +
                    "' takes no value";
            } else if (optopt != 0) {
                parsed.error =
                    "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'";
            } else {
                parsed.error = "unknown option '" + std::string(word) + "'";
            }
            return parsed;
        }
        if (found == ':') {
            if (optopt >= first_long_answer) {
                // MinGW-w64's getopt_long answers ':' for a value given to an option that takes
                // none, where glibc's answers '?': the table says which it is.
                const CommandOption& entry =
                    table[static_cast<std::size_t>(optopt - first_long_answer)];
                parsed.error = "option '--" + std::string(entry.long_name) +
                               (entry.takes_value ? "' needs a value" : "' takes no value");
            } else {
                parsed.error =
                    "option '-" + std::string(1, static_cast<char>(optopt)) + "' needs a value";
            }
            return parsed;
        }
        const CommandOption* entry = nullptr;
        if (found >= first_long_answer) {
            entry = &table[static_cast<std::size_t>(found - first_long_answer)];
        } else {
            for (const CommandOption& candidate : table) {
                if (candidate.short_name == found) {
                    entry = &candidate;
                }
            }
        }
        if (entry == nullptr) {
            parsed.error = "unknown option '" + std::string(word) + "'";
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
