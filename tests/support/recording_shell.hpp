// A shell for tests: records every call in order and answers probes from a table, touching no file.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "shell/shell.hpp"

namespace trevalo::testing {

class RecordingShell final : public Shell {
public:
    // Each entry is "run <line>", "cd <path>" or "probe <name>", in call order.
    std::vector<std::string> calls;
    // Command lines alone, in order.
    std::vector<std::string> lines;
    // Probe answers by file name; names not listed answer no.
    std::map<std::string, bool, std::less<>> marker_contents;
    // Files that file_exists reports; by default every file exists.
    bool every_file_exists = true;
    std::vector<std::string> existing_files;
    // When set, the rows of the screen at each run (to check what shows while commands run).
    const Console* watched_console = nullptr;
    std::vector<std::string> screens_at_run;

    Status run(std::string_view command_line) override {
        calls.push_back("run " + std::string(command_line));
        lines.emplace_back(command_line);
        if (watched_console != nullptr) {
            std::string screen;
            for (int row = 1; row <= screen_rows; ++row) {
                screen += watched_console->text_screen().row_text(row);
                screen += '\n';
            }
            screens_at_run.push_back(std::move(screen));
        }
        return {};
    }
    // The replacement as the two lines it is made of.
    Status replace_file(const FileReplacement& replacement) override {
        TREVALO_TRY(run(replacement.delete_line));
        return run(replacement.copy_line);
    }
    bool remove_file(std::string_view file_name) override {
        calls.push_back("remove " + std::string(file_name));
        return true;
    }
    Status change_directory(std::string_view path) override {
        calls.push_back("cd " + std::string(path));
        return {};
    }
    Result<bool> probe(std::string_view file_name) override {
        calls.push_back("probe " + std::string(file_name));
        const auto found = marker_contents.find(file_name);
        return found != marker_contents.end() && found->second;
    }
    bool file_exists(std::string_view path) override {
        if (every_file_exists) {
            return true;
        }
        for (const std::string& file : existing_files) {
            if (file == path) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace trevalo::testing
