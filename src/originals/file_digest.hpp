// What a file holds, in two numbers: its size and a 64-bit XXH3 hash of its bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace trevalo {

struct FileDigest {
    std::uintmax_t size_bytes = 0;
    std::uint64_t hash = 0;
    friend bool operator==(const FileDigest&, const FileDigest&) = default;
};

// Reads files through one buffer, so that digesting a campaign's thousands of files allocates once.
class FileDigester {
public:
    FileDigester();
    // The digest of a regular file; none when it is missing or cannot be read to its end.
    std::optional<FileDigest> digest(const std::filesystem::path& file);

private:
    std::vector<char> m_buffer;
};

}  // namespace trevalo
