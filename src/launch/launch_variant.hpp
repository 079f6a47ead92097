// The four ways the game is launched, and the callable through which the squadron flows start it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "console/result.hpp"

namespace trevalo {

enum class LaunchVariant : std::uint8_t {
    OpenDaytime,
    OpenNightTime,
    SquadronDaytime,
    SquadronNightTime,
};
inline constexpr std::size_t launch_variant_count = 4;

// The game's program in the game directory, which every launch replaces by its variant's.
inline constexpr std::string_view game_program = "KOV.EXE";

// Launches the game in a variant and returns when it has ended.
using GameLauncher = std::function<Status(LaunchVariant)>;

}  // namespace trevalo
