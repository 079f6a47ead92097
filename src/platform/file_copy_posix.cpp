// The file copy on POSIX systems without Linux's unnamed files: the portable copy, which fills a
// temporary file in the target's folder and renames it over the target once complete.
#include "platform/file_copy.hpp"

namespace trevalo {

SystemFileCopier::SystemFileCopier() : m_random(std::random_device{}()) {}

std::error_code SystemFileCopier::copy(const std::filesystem::path& source,
                                       const std::filesystem::path& target) {
    return m_portable.copy(source, target);
}

}  // namespace trevalo
