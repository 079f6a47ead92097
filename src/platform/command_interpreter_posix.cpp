// The COMSPEC interpreter on POSIX systems: the variable as it is set.
#include <cstdlib>

#include "platform/command_interpreter.hpp"

namespace trevalo {

std::optional<std::string> comspec_interpreter() {
    if (const char* value = std::getenv("COMSPEC"); value != nullptr && *value != '\0') {
        return std::string(value);
    }
    return std::nullopt;
}

}  // namespace trevalo
