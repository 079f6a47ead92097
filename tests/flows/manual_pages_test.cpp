// The manual pages against the code they document: each program's exit-status table lists exactly
// the statuses it can end with, and trevalo(6) shows the known emulators' command lines as they are
// started, in the order they are tried.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/exit_status.hpp"
#include "launch/dos_emulator.hpp"

namespace trevalo {
namespace {

// A manual page's lines, with roff's "\-" read as the hyphen it shows.
std::vector<std::string> page_lines(std::string_view name) {
    std::ifstream in(std::filesystem::path(TREVALO_SOURCE_DIR) / "man" / name);
    EXPECT_TRUE(in.is_open()) << name;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        for (std::size_t at = line.find("\\-"); at != std::string::npos;
             at = line.find("\\-", at)) {
            line.erase(at, 1);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The lines after a heading (".SH EXIT STATUS", ".SS ...") up to the next heading of any level.
std::vector<std::string> section(const std::vector<std::string>& lines, std::string_view heading) {
    std::vector<std::string> found;
    bool inside = false;
    for (const std::string& line : lines) {
        if (line.starts_with(".SH") || line.starts_with(".SS")) {
            inside = line == heading;
            continue;
        }
        if (inside) {
            found.push_back(line);
        }
    }
    EXPECT_FALSE(found.empty()) << "no section " << heading;
    return found;
}

// The tagged paragraphs of a section: the word after ".B" on the line after each ".TP", and the
// line that follows it.
std::vector<std::pair<std::string, std::string>> tagged(const std::vector<std::string>& lines) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::size_t index = 0; index + 2 < lines.size(); ++index) {
        if (lines[index].starts_with(".TP") && lines[index + 1].starts_with(".B ")) {
            entries.emplace_back(lines[index + 1].substr(3), lines[index + 2]);
        }
    }
    return entries;
}

std::set<int> listed_statuses(std::string_view page) {
    std::set<int> statuses;
    for (const auto& [tag, text] : tagged(section(page_lines(page), ".SH EXIT STATUS"))) {
        statuses.insert(std::stoi(tag));
    }
    return statuses;
}

struct Programs {
    bool trevalo = false;
    bool trevalo_view = false;
};

// Which programs can end with a status; nothing for a number that is no status. The switch names
// every value and has no default, so a new status does not build until it is decided here which
// manual pages list it.
std::optional<Programs> ending_with(ExitStatus status) {
    switch (status) {
        case ExitStatus::Success:
        case ExitStatus::Failure:
        case ExitStatus::Usage:
        case ExitStatus::UnsuitableTerminal:
            return Programs{.trevalo = true, .trevalo_view = true};
        case ExitStatus::Refused:
        case ExitStatus::CannotStart:
        case ExitStatus::Fatal:
            return Programs{.trevalo = true, .trevalo_view = false};
    }
    return std::nullopt;
}

TEST(ManualPagesTest, EachExitStatusTableListsExactlyTheStatusesItsProgramEndsWith) {
    std::set<int> of_trevalo;
    std::set<int> of_trevalo_view;
    for (int value = 0; value <= 255; ++value) {
        if (const std::optional<Programs> programs = ending_with(static_cast<ExitStatus>(value))) {
            if (programs->trevalo) {
                of_trevalo.insert(value);
            }
            if (programs->trevalo_view) {
                of_trevalo_view.insert(value);
            }
        }
    }
    EXPECT_EQ(listed_statuses("trevalo.6"), of_trevalo);
    EXPECT_EQ(listed_statuses("trevalo-view.1"), of_trevalo_view);
}

// The command line as the manual page writes it: the words after the name, a word with a blank in
// quotes, and the line the launch runs in place of {line}.
std::string shown_command_line(const KnownEmulator& emulator) {
    std::ostringstream line;
    line << emulator.name;
    for (const std::string_view word : emulator.arguments) {
        if (word.empty()) {
            break;
        }
        if (word == "{line}") {
            line << " KOV.EXE";
        } else if (word.find(' ') != std::string_view::npos) {
            line << " \"" << word << '"';
        } else {
            line << ' ' << word;
        }
    }
    return line.str();
}

TEST(ManualPagesTest, TheDosEmulatorsStandWithTheirCommandLinesInTheOrderTheyAreTried) {
    std::vector<std::pair<std::string, std::string>> expected;
    expected.reserve(known_emulators.size());
    for (const KnownEmulator& emulator : known_emulators) {
        expected.emplace_back(emulator.name, shown_command_line(emulator));
    }
    EXPECT_EQ(tagged(section(page_lines("trevalo.6"), ".SS The game in a DOS emulator")), expected);
}

}  // namespace
}  // namespace trevalo
