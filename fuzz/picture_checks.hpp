// The rules every showing of the picture viewer fuzzer is held to; a broken rule aborts the run.
#pragma once

#include <cstdint>
#include <span>

#include "console/console.hpp"
#include "intro/picture_viewer.hpp"

namespace trevalo::fuzzing {

// The mode matches the outcome, no pixel lies outside the mode's colours, and a picture small
// enough for it leaves the same screen, palette and label as the plain reference viewer.
void check_showing(std::span<const std::uint8_t> file, const Console& console,
                   const PictureOutcome& outcome);

}  // namespace trevalo::fuzzing
