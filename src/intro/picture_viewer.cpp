// The picture viewer (to come: reads the bitmap and plots it).
#include "intro/picture_viewer.hpp"

namespace trevalo {

void show_picture(Console& /*console*/, std::string_view /*file_name*/) {}

}  // namespace trevalo
