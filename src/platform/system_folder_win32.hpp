// The folder Windows keeps its own programs in, and its command interpreter there.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace trevalo {

// As "C:\Windows\System32"; empty when the system does not say.
inline std::filesystem::path windows_system_folder() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::filesystem::path(std::wstring(folder, length))
                                           : std::filesystem::path();
}

// The system's cmd.exe, which runs batch files.
inline std::filesystem::path windows_command_interpreter() {
    const std::filesystem::path folder = windows_system_folder();
    return (folder.empty() ? std::filesystem::path(L"C:\\Windows\\System32") : folder) / L"cmd.exe";
}

}  // namespace trevalo
