// The quotations page (to come: its seven quotations).
#include "intro/quotations_page.hpp"

namespace trevalo {

Status show_quotations_page(Console& console) {
    console.clear_screen();
    console.select_mode(DisplayMode::Text);
    console.set_colours(quotation_colours);
    return console.wait(0);
}

}  // namespace trevalo
