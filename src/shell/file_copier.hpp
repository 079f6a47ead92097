// Copying one file over another so that nobody ever sees half a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace trevalo {

// Temporary files start with this, so a test (or a person) can tell them from the campaign's files.
inline constexpr std::string_view temporary_name_prefix = "~TREVALO";

class FileCopier {
public:
    FileCopier();

    // Copies source to target, replacing target if it exists, with the source's permission bits and
    // modification time. The bytes go into a temporary file in the target's folder that is then
    // renamed over the target: whenever the copy stops, the target is the old file or the new one,
    // never a part. After a failure no temporary file is left.
    std::error_code copy(const std::filesystem::path& source, const std::filesystem::path& target);

private:
    std::string temporary_name();
    std::mt19937 m_random;
};

}  // namespace trevalo
