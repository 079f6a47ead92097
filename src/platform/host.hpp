// The conventions of the system the program runs on, for finding and starting programs.
#pragma once

#include "launch/host_conventions.hpp"

namespace trevalo {

HostConventions this_host_conventions();

}  // namespace trevalo
