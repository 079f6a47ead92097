// Which COMSPEC the shell honours on Windows: any but the system's own cmd.exe.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/command_interpreter.hpp"

namespace trevalo {
namespace {

// Sets COMSPEC for one test and puts the value it had back afterwards.
class ComspecSet {
public:
    // Saves COMSPEC first when it is set; the size query counts the terminating null, while the
    // second call returns the length without it, hence the resize.
    explicit ComspecSet(const std::wstring& value) {
        const DWORD length = GetEnvironmentVariableW(L"COMSPEC", nullptr, 0);
        if (length > 0) {
            m_saved.emplace(length, L'\0');
            m_saved->resize(GetEnvironmentVariableW(L"COMSPEC", m_saved->data(), length));
        }
        SetEnvironmentVariableW(L"COMSPEC", value.c_str());
    }
    // Puts the saved value back, or deletes COMSPEC when it was unset, since a null value removes
    // the variable.
    ~ComspecSet() { SetEnvironmentVariableW(L"COMSPEC", m_saved ? m_saved->c_str() : nullptr); }
    // Not copyable, so the saved value is put back exactly once.
    ComspecSet(const ComspecSet&) = delete;
    ComspecSet& operator=(const ComspecSet&) = delete;

private:
    std::optional<std::wstring> m_saved;
};

// GetSystemDirectoryW returns the length it wrote, which bounds the string; a failure gives 0 and
// so an empty string, which the first test asserts against.
std::wstring system_folder() {
    wchar_t folder[MAX_PATH];
    return std::wstring(folder, GetSystemDirectoryW(folder, MAX_PATH));
}

std::wstring upper(std::wstring text) {
    for (wchar_t& unit : text) {
        unit = static_cast<wchar_t>(towupper(unit));
    }
    return text;
}

TEST(ComspecInterpreterTest, TheSystemsOwnCommandInterpreterCountsAsNone) {
    const std::wstring system = system_folder();
    ASSERT_FALSE(system.empty());
    // Spellings of the system interpreter: upper case, no extension, a detour through .. back into
    // the same folder, bare names, and an empty value.
    for (const std::wstring& value :
         {system + L"\\cmd.exe", upper(system) + L"\\CMD.EXE", system + L"\\cmd",
          system + L"\\..\\" + std::filesystem::path(system).filename().wstring() + L"\\cmd.exe",
          std::wstring(L"cmd.exe"), std::wstring(L"CMD"), std::wstring(L"")}) {
        const ComspecSet comspec(value);
        EXPECT_EQ(comspec_interpreter(), std::nullopt) << std::filesystem::path(value).string();
    }
}

TEST(ComspecInterpreterTest, AnyOtherInterpreterIsHonoured) {
    // Each expected value is the UTF-8 form of the wide one; the last literal is split after \x89
    // so the following c is not read as another hex digit of that escape.
    const struct {
        std::wstring value;
        std::optional<std::string> honoured;
    } cases[] = {
        {L"C:\\DOSBox\\comspec.bat", "C:\\DOSBox\\comspec.bat"},
        {L"D:\\tools\\cmd.exe", "D:\\tools\\cmd.exe"},  // a cmd.exe of one's own
        // Another program in the system folder.
        {system_folder() + L"\\command.com",
         std::filesystem::path(system_folder()).string() + "\\command.com"},
        {L"C:\\Jeux\\\u00c9cran\\run.cmd",
         "C:\\Jeux\\\xc3\x89"
         "cran\\run.cmd"},
    };
    for (const auto& test : cases) {
        const ComspecSet comspec(test.value);
        const std::optional<std::string> interpreter = comspec_interpreter();
        EXPECT_EQ(interpreter, test.honoured);
    }
}

}  // namespace
}  // namespace trevalo
