// The COMSPEC interpreter on Windows: any but the system's own cmd.exe, which cannot start the
// game's DOS programs.
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <string>

#include "platform/command_interpreter.hpp"
#include "platform/system_folder_win32.hpp"

namespace fs = std::filesystem;

namespace trevalo {
namespace {

bool same_ignoring_case(const std::wstring& left, const std::wstring& right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](wchar_t a, wchar_t b) { return std::towlower(a) == std::towlower(b); });
}

// The command interpreter in the system folder, letters compared without regard to case; a bare
// "cmd.exe" or "cmd" is found there too.
bool is_system_interpreter(const fs::path& interpreter) {
    const std::wstring name = interpreter.filename().wstring();
    if (!same_ignoring_case(name, L"cmd.exe") && !same_ignoring_case(name, L"cmd")) {
        return false;
    }
    if (!interpreter.has_parent_path()) {
        return true;
    }
    const fs::path folder = interpreter.parent_path().lexically_normal();
    return same_ignoring_case((folder / L"").wstring(), (windows_system_folder() / L"").wstring());
}

std::string utf8_from_wide(const std::wstring& wide) {
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

}  // namespace

std::optional<std::string> comspec_interpreter() {
    const DWORD length = GetEnvironmentVariableW(L"COMSPEC", nullptr, 0);
    if (length <= 1) {
        return std::nullopt;  // unset, or empty
    }
    std::wstring value(length, L'\0');
    value.resize(GetEnvironmentVariableW(L"COMSPEC", value.data(), length));
    if (value.empty() || is_system_interpreter(fs::path(value))) {
        return std::nullopt;
    }
    return utf8_from_wide(value);
}

}  // namespace trevalo
