// The four ways the game is launched, and the callable through which the squadron flows start it.
#pragma once

#include <cstdint>
#include <functional>

#include "console/result.hpp"

namespace trevalo {

enum class LaunchVariant : std::uint8_t {
    OpenDaytime,
    OpenNightTime,
    SquadronDaytime,
    SquadronNightTime,
};
inline constexpr std::size_t launch_variant_count = 4;

// Launches the game in a variant and returns when it has ended.
using GameLauncher = std::function<Status(LaunchVariant)>;

}  // namespace trevalo
