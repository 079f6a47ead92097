// A POSIX system's conventions for finding and starting programs.
#include "platform/host.hpp"

namespace trevalo {

HostConventions this_host_conventions() {
    return posix_host_conventions();
}

}  // namespace trevalo
