// Copying files on this system, for the built-in command interpreter.
#pragma once

#include <random>

#include "originals/file_copier.hpp"

namespace trevalo {

// The copy goes into a file without a name (O_TMPFILE), in the kernel without passing through this
// process, and gets its name only when it is complete: a new target appears whole, an existing one
// is replaced by a rename; a copy that stops leaves nothing behind, not even when the process is
// killed. Where the file system has no unnamed files, the portable copy does the work. On Windows
// the system's copy goes to a temporary name and one move puts it in the target's place.
class SystemFileCopier final : public FileCopier {
public:
    SystemFileCopier();
    std::error_code copy(const std::filesystem::path& source,
                         const std::filesystem::path& target) override;

private:
    std::mt19937 m_random;
    PortableFileCopier m_portable;
};

}  // namespace trevalo
