// The portable atomic file copy: temporary file, times and permissions, rename.
#include "originals/file_copier.hpp"

#include <cstdio>

namespace fs = std::filesystem;

namespace trevalo {
namespace {

constexpr int temporary_name_attempts = 16;

}  // namespace

PortableFileCopier::PortableFileCopier() : m_random(std::random_device{}()) {}

std::string temporary_name(std::mt19937& random) {
    char name[32];
    std::snprintf(name, sizeof name, "%.8s%08X.TMP", temporary_name_prefix.data(),
                  static_cast<unsigned>(random()));
    return name;
}

std::error_code PortableFileCopier::copy(const fs::path& source, const fs::path& target) {
    std::error_code error;
    const fs::file_time_type modified = fs::last_write_time(source, error);
    if (error) {
        return error;
    }
    const fs::path folder = target.parent_path();
    fs::path temporary;
    for (int attempt = 0; attempt < temporary_name_attempts; ++attempt) {
        temporary = folder / temporary_name(m_random);
        error.clear();
        // Without overwrite the temporary file is created exclusively, so a name that is taken is
        // never touched; the library copies the permission bits along with the bytes.
        if (fs::copy_file(source, temporary, fs::copy_options::none, error)) {
            break;
        }
        if (error != std::errc::file_exists) {
            std::error_code ignored;
            fs::remove(temporary, ignored);  // a copy that failed part-way leaves its start
            return error;
        }
    }
    if (error) {
        return error;
    }
    fs::last_write_time(temporary, modified, error);
    if (!error) {
        fs::rename(temporary, target, error);
    }
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    return error;
}

}  // namespace trevalo
