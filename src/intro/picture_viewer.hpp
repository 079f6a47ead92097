// The picture viewer: shows a Windows/OS/2 bitmap file on the VGA screen.
#pragma once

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
void draw_picture(Console& console, std::string_view file_name);

// Shows a picture from any byte source: clears the screen, prints the compression label, sets the
// mode of the depth, loads the palette and draws the rows that fall on the screen.
PictureOutcome draw_picture(Console& console, PictureBytes& bytes);

}  // namespace trevalo
