// Windows's conventions for finding and starting programs, from its environment.
#include <cstdlib>

#include "platform/host.hpp"

namespace trevalo {

HostConventions this_host_conventions() {
    return windows_host_conventions([](const char* name) { return std::getenv(name); });
}

}  // namespace trevalo
