// Reading a terminfo entry with libtinfo. Kept apart because <term.h> defines capability names
// (columns, lines, ...) as macros.
#include "platform/terminfo.hpp"

#include <string>

// Last, so that its macros reach no other header.
#include <term.h>

namespace trevalo {

std::optional<TerminfoFacts> read_terminfo(std::string_view term, int descriptor) {
    if (term.empty()) {
        return std::nullopt;
    }
    const std::string name(term);
    int status = 0;
    // With a status to fill, setupterm() reports a missing entry there instead of on the screen.
    if (setupterm(name.c_str(), descriptor, &status) != 0) {  // 0 is OK, the entry was read
        return std::nullopt;
    }
    TerminfoFacts facts;
    facts.colours = tigetnum("colors");
    facts.background_erase = tigetflag("bce") > 0;
    // "cup" is a string capability, so the answer is its text, or null where the entry has none:
    // the library's (char*)-1 only answers names that are not string capabilities.
    facts.addresses_cursor = tigetstr("cup") != nullptr;
    // The library keeps the entry as its current terminal; nothing else uses it.
    del_curterm(cur_term);
    return facts;
}

}  // namespace trevalo
