// One run of the program from a squadron menu on, on real folders: the real shell and launcher in
// a copy of the demo campaign, the answers typed as a user would, everything logged in one
// timeline.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "app/launcher.hpp"
#include "shell/system_shell.hpp"
#include "squadron/allied_menu.hpp"
#include "squadron/axis_menu.hpp"
#include "support/flow_timeline.hpp"
#include "support/temporary_tree.hpp"

namespace trevalo::menus_testing {

// Lays the demo campaign out in the tree, as a user does: the game directory at its root.
inline void copy_demo_campaign(const testing::TemporaryTree& tree) {
    std::filesystem::copy(std::filesystem::path(TREVALO_SOURCE_DIR) / "demo" / "game", tree.root(),
                          std::filesystem::copy_options::recursive);
}

// A fresh console and shell in the data directory, which becomes the process's working directory
// too, as it is for the program; the programs started go to `processes`.
struct CampaignRun {
    CampaignRun(const std::filesystem::path& data_directory,
                std::unique_ptr<ProcessRunner> processes, bool keep_originals = false)
        : shell(console, ShellSetup{.processes = std::move(processes),
                                    .copier = nullptr,
                                    .comspec = std::nullopt,
                                    .working_directory = data_directory,
                                    .keep_originals = keep_originals}),
          logged(shell, console, timeline) {
        std::filesystem::current_path(data_directory);
    }
    Status allied() { return run_allied_squadron_menu(console, logged, launch); }
    Status axis() { return run_axis_squadron_menu(console, logged, launch); }

    testing::Timeline timeline;
    testing::TimelineFrontend frontend{timeline};
    Console console{frontend};
    testing::Typist typist{frontend.keyboard};
    SystemShell shell;
    testing::TimelineShell logged;
    GameLauncher launch = [this](LaunchVariant variant) {
        return launch_game(console, logged, variant);
    };
};

}  // namespace trevalo::menus_testing
