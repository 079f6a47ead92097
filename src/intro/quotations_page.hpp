// The quotations page: seven quotations on the battle of Trevalo, on a blue band.
#pragma once

#include "console/console.hpp"

namespace trevalo {

// Clears, selects the text screen, prints the 23 rows and waits for a key; leaves 15 on 9 set.
Status show_quotations_page(Console& console);

}  // namespace trevalo
