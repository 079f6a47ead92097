// The terminal's terminfo entry, read through the system's terminfo library.
#pragma once

#include <optional>
#include <string_view>

#include "terminal/terminal_traits.hpp"

namespace trevalo {

// What the terminfo entry of the terminal type `term` says, or nullopt when there is none.
std::optional<TerminfoFacts> read_terminfo(std::string_view term, int descriptor);

}  // namespace trevalo
