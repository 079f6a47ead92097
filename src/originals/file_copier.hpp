// Copying one file over another so that nobody ever sees half a file.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace trevalo {

// Temporary files start with this, so a test (or a person) can tell them from the campaign's files.
inline constexpr std::string_view temporary_name_prefix = "~TREVALO";

class FileCopier {
public:
    virtual ~FileCopier() = default;

    // Copies source to target, replacing target if it exists, with the source's permission bits and
    // modification time. The new file never shows under the target's name until it is complete:
    // whenever the copy stops, the target is the old file or the new one, never a part. After a
    // failure no temporary file is left.
    virtual std::error_code copy(const std::filesystem::path& source,
                                 const std::filesystem::path& target) = 0;
};

// The copy with std::filesystem alone: a temporary file in the target's folder, written and then
// renamed over the target.
class PortableFileCopier final : public FileCopier {
public:
    PortableFileCopier();
    std::error_code copy(const std::filesystem::path& source,
                         const std::filesystem::path& target) override;

private:
    std::mt19937 m_random;
};

// A free name for a temporary file: the prefix and eight random hexadecimal digits.
std::string temporary_name(std::mt19937& random);

}  // namespace trevalo
