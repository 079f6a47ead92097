// Addresses of fatal errors: which operation failed (segment) on which constant text (offset).
#pragma once

#include <cstdint>
#include <string_view>

#include "console/result.hpp"

namespace trevalo {

// The operations that can end the program with a fatal error. The values are part of the program's
// documented output (docs/fatal-errors.md): never renumber them, only add.
enum class FatalSegment : std::uint16_t {
    RunCommandLine = 0x1000,
    ChangeDirectory = 0x1100,
    ProbeFile = 0x1200,
};

// CRC-16/CCITT-FALSE of a text: the same text gives the same offset in every build.
constexpr std::uint16_t crc16(std::string_view text) {
    std::uint16_t crc = 0xFFFF;
    for (const char c : text) {
        crc = static_cast<std::uint16_t>(crc ^ (static_cast<std::uint8_t>(c) << 8));
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x8000) != 0 ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                                      : static_cast<std::uint16_t>(crc << 1);
        }
    }
    return crc;
}

// The address of a failing step: its operation and the command line, path or file name it was
// given.
constexpr FatalLocation locate(FatalSegment segment, std::string_view argument) {
    return FatalLocation{static_cast<std::uint16_t>(segment), crc16(argument)};
}

static_assert(crc16("123456789") == 0x29B1);

}  // namespace trevalo
