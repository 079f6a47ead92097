// Paths to text and back, in UTF-8 on every system. On Windows a path's string() is UTF-8 while a
// path made from a narrow string reads it in the system's code page, so a round trip through
// std::string would lose every letter outside ASCII; these two keep it whole.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace trevalo {

inline std::string utf8_of_path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

inline std::filesystem::path path_of_utf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace trevalo
