// The file copy on Windows: the system's copy into a temporary name in the target's folder, which
// carries the attributes and times along, then one move over the target once it is complete.
#include <windows.h>

#include "platform/file_copy.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

constexpr int temporary_name_attempts = 16;

// Windows' error numbers as the portable conditions the callers compare with.
std::error_code error_of(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
            return std::make_error_code(std::errc::no_such_file_or_directory);
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return std::make_error_code(std::errc::permission_denied);
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return std::make_error_code(std::errc::file_exists);
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return std::make_error_code(std::errc::no_space_on_device);
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return std::make_error_code(std::errc::not_enough_memory);
        default:
            return {static_cast<int>(error), std::system_category()};
    }
}

// A temporary copy that did not get its name is deleted, read-only or not.
void remove_temporary(const std::wstring& temporary) {
    SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(temporary.c_str());
}

// Gives the complete copy the target's name: the target appears whole or stays as it was; written
// through, so the new name is on the disk when the copy is reported done. A read-only target is
// replaced too, as a rename replaces it on other systems: game files copied from a CD are
// read-only, and the next mission's copy must still take their place. The error, or 0.
DWORD move_over(const std::wstring& temporary, const std::wstring& target) {
    constexpr DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (MoveFileExW(temporary.c_str(), target.c_str(), flags) != 0) {
        return 0;
    }
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (error != ERROR_ACCESS_DENIED || attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & FILE_ATTRIBUTE_READONLY) == 0 ||
        SetFileAttributesW(target.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY}) == 0) {
        return error;
    }
    if (MoveFileExW(temporary.c_str(), target.c_str(), flags) != 0) {
        return 0;
    }
    const DWORD retry_error = GetLastError();
    SetFileAttributesW(target.c_str(), attributes);
    return retry_error;
}

}  // namespace

SystemFileCopier::SystemFileCopier() : m_random(std::random_device{}()) {}

std::error_code SystemFileCopier::copy(const fs::path& source, const fs::path& target) {
    const std::wstring from = source.wstring();
    const DWORD attributes = GetFileAttributesW(from.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return error_of(GetLastError());
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < temporary_name_attempts; ++attempt) {
        const std::wstring temporary = (folder / temporary_name(m_random)).wstring();
        // The copy keeps the source's attributes (read-only among them) and its last write time.
        if (CopyFileExW(from.c_str(), temporary.c_str(), nullptr, nullptr, nullptr,
                        COPY_FILE_FAIL_IF_EXISTS) == 0) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
                continue;
            }
            remove_temporary(temporary);  // a copy that failed part-way may leave its start
            return error_of(error);
        }
        if (const DWORD error = move_over(temporary, target.wstring())) {
            remove_temporary(temporary);
            return error_of(error);
        }
        return {};
    }
    return std::make_error_code(std::errc::file_exists);
}

}  // namespace trevalo
