// The file copy on Linux: an unnamed file, copy_file_range, and a link or rename to name it.
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/descriptor.hpp"
#include "platform/file_copy.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

constexpr int temporary_name_attempts = 16;

std::error_code last_error() {
    return {errno, std::generic_category()};
}

// Copies the bytes inside the kernel; sendfile where copy_file_range cannot (older kernels, some
// pairs of file systems).
std::error_code copy_bytes(int in, int out, off_t size_bytes) {
    bool use_sendfile = false;
    while (size_bytes > 0) {
        const auto chunk = static_cast<std::size_t>(size_bytes);
        const ssize_t copied = use_sendfile ? sendfile(out, in, nullptr, chunk)
                                            : copy_file_range(in, nullptr, out, nullptr, chunk, 0);
        if (copied < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (!use_sendfile &&
                (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                use_sendfile = true;
                continue;
            }
            return last_error();
        }
        if (copied == 0) {
            break;  // the source became shorter while it was copied
        }
        size_bytes -= copied;
    }
    return {};
}

// Whether opening an unnamed file failed only because this file system or kernel has none.
bool lacks_unnamed_files(int error_number) {
    return error_number == EOPNOTSUPP || error_number == EISDIR || error_number == EINVAL;
}

}  // namespace

SystemFileCopier::SystemFileCopier() : m_random(std::random_device{}()) {}

std::error_code SystemFileCopier::copy(const fs::path& source, const fs::path& target) {
    const Descriptor in(open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) {
        return last_error();
    }
    struct stat status {};
    if (fstat(in.get(), &status) != 0) {
        return last_error();
    }
    if (!S_ISREG(status.st_mode)) {
        return std::make_error_code(S_ISDIR(status.st_mode) ? std::errc::is_a_directory
                                                            : std::errc::invalid_argument);
    }
    const mode_t permissions = status.st_mode & 07777;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const Descriptor out(open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, permissions));
    if (!out.valid()) {
        return lacks_unnamed_files(errno) ? m_portable.copy(source, target) : last_error();
    }
    if (const std::error_code error = copy_bytes(in.get(), out.get(), status.st_size)) {
        return error;  // closing the unnamed file is all the cleaning up there is
    }
    // The creation mode went through the umask; the copy must have the source's bits exactly.
    const timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
    if (fchmod(out.get(), permissions) != 0 || futimens(out.get(), times) != 0) {
        return last_error();
    }

    char own_name[32];
    std::snprintf(own_name, sizeof own_name, "/proc/self/fd/%d", out.get());
    if (linkat(AT_FDCWD, own_name, AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return {};  // a new file, complete the moment it has its name
    }
    if (errno == ENOENT && access("/proc/self/fd", F_OK) != 0) {
        return m_portable.copy(source, target);  // no /proc to name the file by
    }
    if (errno != EEXIST) {
        return last_error();
    }
    // The target exists: the complete copy takes a temporary name and is renamed over it.
    for (int attempt = 0; attempt < temporary_name_attempts; ++attempt) {
        const fs::path temporary = folder / temporary_name(m_random);
        if (linkat(AT_FDCWD, own_name, AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) {
                continue;
            }
            return last_error();
        }
        if (rename(temporary.c_str(), target.c_str()) != 0) {
            const std::error_code error = last_error();
            unlink(temporary.c_str());
            return error;
        }
        return {};
    }
    return std::make_error_code(std::errc::file_exists);
}

}  // namespace trevalo
