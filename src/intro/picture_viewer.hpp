// The picture viewer: shows a Windows/OS/2 bitmap file on the VGA screen.
#pragma once

#include <filesystem>
#include <string_view>

#include "console/console.hpp"
#include "intro/bitmap_reader.hpp"

namespace trevalo {

// What a showing did, for callers that report it (the preview tool).
struct PictureOutcome {
    bool header_known = false;             // the header size was one the viewer draws from
    std::string_view label;                // the compression label printed, empty if none
    DisplayMode mode = DisplayMode::Text;  // the graphics mode set, Text when none was
};

// Shows the picture file (a path relative to the working directory, its name found without regard
// to letter case) in the VGA mode of its depth.
// A file that is missing or cannot be read shows nothing; no file is ever created or changed.
void show_picture(Console& console, std::string_view file_name);

// A picture's path with its file name found as show_picture finds it: the exact spelling first,
// else the first name of the folder that differs only in letter case; the path as given if none.
std::filesystem::path find_ignoring_letter_case(const std::filesystem::path& path);

// Shows a picture from any byte source: clears the screen, prints the compression label, sets the
// mode of the depth, loads the palette and draws the rows that fall on the screen.
PictureOutcome show_picture(Console& console, PictureBytes& bytes);

}  // namespace trevalo
