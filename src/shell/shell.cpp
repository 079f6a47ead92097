// The shell interface has no code of its own yet; the interpreters live next to it.
#include "shell/shell.hpp"
