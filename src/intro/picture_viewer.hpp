// The picture viewer: shows a Windows/OS/2 bitmap file on the VGA screen.
#pragma once

#include <string_view>

#include "console/console.hpp"

namespace trevalo {

// Shows the picture file (a path relative to the working directory) in the VGA mode of its depth.
void show_picture(Console& console, std::string_view file_name);

}  // namespace trevalo
