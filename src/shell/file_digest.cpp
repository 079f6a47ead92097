// File digests with libxxhash's XXH3: fast enough to hash every file a set-up copies.
#include "shell/file_digest.hpp"

#include <xxhash.h>

#include <cstdio>
#include <memory>

namespace trevalo {
namespace {

// Hashes a regular file with XXH3 64-bit in chunks of this size, read into the digester's reused
// buffer, and counts the bytes as it goes. A path that is not a regular file, a failed open or
// state allocation, or a read error yields no digest.
constexpr std::size_t buffer_bytes = 256 * 1024;

struct FileCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
struct StateFreer {
    void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};

}  // namespace

FileDigester::FileDigester() : m_buffer(buffer_bytes) {}

std::optional<FileDigest> FileDigester::digest(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    const std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(file.c_str(), "rb"));
    const std::unique_ptr<XXH3_state_t, StateFreer> state(XXH3_createState());
    if (!stream || !state || XXH3_64bits_reset(state.get()) != XXH_OK) {
        return std::nullopt;
    }
    // Buffering is off because fread already fills m_buffer in whole chunks, so a stream buffer
    // would only copy them once more.
    std::setvbuf(stream.get(), nullptr, _IONBF, 0);
    FileDigest digest;
    for (;;) {
        const std::size_t read = std::fread(m_buffer.data(), 1, m_buffer.size(), stream.get());
        if (read > 0) {
            XXH3_64bits_update(state.get(), m_buffer.data(), read);
            digest.size_bytes += read;
        }
        // A short read means end of file or an error, and ferror below tells the two apart. A file
        // whose size is an exact multiple of the chunk takes one more read, which returns 0.
        if (read < m_buffer.size()) {
            break;
        }
    }
    if (std::ferror(stream.get()) != 0) {
        return std::nullopt;
    }
    digest.hash = XXH3_64bits_digest(state.get());
    return digest;
}

}  // namespace trevalo
