// File digests with libxxhash's XXH3: fast enough to hash every file a set-up copies.
#include "originals/file_digest.hpp"

#include <xxhash.h>

#include <fstream>
#include <memory>

namespace trevalo {
namespace {

// At 256 KiB, a file that size or smaller is read in one call.
constexpr std::size_t buffer_bytes = 256 * 1024;

// Lets the unique_ptr below free the XXH3 state on every return, including the early ones.
struct StateFreer {
    void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};

}  // namespace

// The buffer is allocated once here and reused by every call to digest on this object.
FileDigester::FileDigester() : m_buffer(buffer_bytes) {}

std::optional<FileDigest> FileDigester::digest(const std::filesystem::path& file) {
    std::error_code error;
    // A missing path, a folder or a status error all give no digest.
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    // Unbuffered: each read goes straight into our buffer.
    std::ifstream stream;
    // The stream's own buffering is switched off before the file is opened.
    stream.rdbuf()->pubsetbuf(nullptr, 0);
    stream.open(file, std::ios::binary);
    const std::unique_ptr<XXH3_state_t, StateFreer> state(XXH3_createState());
    if (!stream || !state || XXH3_64bits_reset(state.get()) != XXH_OK) {
        return std::nullopt;
    }
    FileDigest digest;
    // The read that reaches end of file sets failbit and ends the loop, but its partial count from
    // gcount is still hashed. An empty file gives size 0 and the hash of no bytes.
    while (stream) {
        stream.read(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        const auto read = static_cast<std::size_t>(stream.gcount());
        if (read > 0) {
            XXH3_64bits_update(state.get(), m_buffer.data(), read);
            digest.size_bytes += read;
        }
    }
    // badbit marks a real read error, as opposed to the failbit that end of file always sets.
    if (stream.bad()) {
        return std::nullopt;
    }
    digest.hash = XXH3_64bits_digest(state.get());
    return digest;
}

}  // namespace trevalo
