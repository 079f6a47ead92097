// Starting programs on Windows: CreateProcessW with the arguments quoted as the C runtime reads
// them, a pipe for captured output, and the console shared with programs that are not captured.
#include <windows.h>

#include <cwctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/process.hpp"
#include "platform/system_folder_win32.hpp"

namespace trevalo {
namespace {

StartError start_error_of(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_DIRECTORY:
            return StartError::NotFound;
        case ERROR_ACCESS_DENIED:
        case ERROR_BAD_EXE_FORMAT:
        case ERROR_EXE_MACHINE_TYPE_MISMATCH:
        case ERROR_EXE_MARKED_INVALID:
        case ERROR_BAD_FORMAT:
        case ERROR_SHARING_VIOLATION:
            return StartError::NotRunnable;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
        case ERROR_COMMITMENT_LIMIT:
            return StartError::OutOfMemory;
        default:
            return StartError::Other;
    }
}

class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return m_handle; }
    HANDLE* out() { return &m_handle; }
    void reset(HANDLE handle = nullptr) {
        if (m_handle != nullptr) {
            CloseHandle(m_handle);
        }
        m_handle = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    }

private:
    HANDLE m_handle = nullptr;
};

// The list of handles a program inherits, deleted with its storage: only these, whatever else
// this process holds.
class InheritedHandles {
public:
    explicit InheritedHandles(std::vector<HANDLE> handles) : m_handles(std::move(handles)) {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        m_storage.resize(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_storage.data());
        if (InitializeProcThreadAttributeList(list, 1, 0, &size) == 0) {
            return;
        }
        m_list = list;
        if (UpdateProcThreadAttribute(m_list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                      m_handles.data(), m_handles.size() * sizeof(HANDLE), nullptr,
                                      nullptr) == 0) {
            DeleteProcThreadAttributeList(m_list);
            m_list = nullptr;
        }
    }
    ~InheritedHandles() {
        if (m_list != nullptr) {
            DeleteProcThreadAttributeList(m_list);
        }
    }
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;
    // Null when the list could not be made; GetLastError() says why.
    LPPROC_THREAD_ATTRIBUTE_LIST get() const { return m_list; }

private:
    std::vector<HANDLE> m_handles;
    std::vector<char> m_storage;
    LPPROC_THREAD_ATTRIBUTE_LIST m_list = nullptr;
};

// A file for a program's console output, emptied first; NUL when it cannot be written, so that
// the output is dropped rather than shown over the screen.
HANDLE open_output_file(const std::filesystem::path& file) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE output = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
        output = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &inheritable, OPEN_EXISTING, 0, nullptr);
    }
    return output;
}

// The console's input for a program whose output goes to a file, when this process may hand it
// on; otherwise none (an emulator draws and reads in a window of its own).
HANDLE inheritable_console_input() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD flags = 0;
    if (input == nullptr || input == INVALID_HANDLE_VALUE ||
        GetHandleInformation(input, &flags) == 0 || (flags & HANDLE_FLAG_INHERIT) == 0) {
        return nullptr;
    }
    return input;
}

// While a program has the console, Ctrl+C and Ctrl+Break are its business: this process ignores
// them until it ends, as a command interpreter does. A handler, unlike the ignore flag, is not
// inherited, so the program gets the usual handling.
BOOL WINAPI ignore_interrupt(DWORD event) {
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

class InterruptsIgnored {
public:
    explicit InterruptsIgnored(bool shares_console) : m_active(shares_console) {
        if (m_active) {
            SetConsoleCtrlHandler(ignore_interrupt, TRUE);
        }
    }
    ~InterruptsIgnored() {
        if (m_active) {
            SetConsoleCtrlHandler(ignore_interrupt, FALSE);
        }
    }
    InterruptsIgnored(const InterruptsIgnored&) = delete;
    InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

private:
    bool m_active;
};

// The UTF-16 form of an argument given in UTF-8.
std::wstring wide_from_utf8(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

// One argument quoted so that the C runtime's parser gives it back unchanged: backslashes are
// literal except before a quote, where they and the quote are escaped.
std::wstring quote_argument(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t unit : argument) {
        if (unit == L'\\') {
            ++backslashes;
            continue;
        }
        if (unit == L'"') {
            quoted.append(backslashes * 2 + 1, L'\\');
        } else {
            quoted.append(backslashes, L'\\');
        }
        backslashes = 0;
        quoted += unit;
    }
    quoted.append(backslashes * 2, L'\\');  // they stand before the closing quote
    quoted += L'"';
    return quoted;
}

// A batch file (".bat", ".cmd") is no program of its own: the system's command interpreter runs
// it, as "cmd /d /s /c "<the batch file's command line>"" (with /s the outer quotes go and the
// rest stands as written, so its quoted words reach the batch file as they are).
bool is_batch_file(const std::filesystem::path& program) {
    std::wstring extension = program.extension().wstring();
    for (wchar_t& unit : extension) {
        unit = static_cast<wchar_t>(std::towlower(unit));
    }
    return extension == L".bat" || extension == L".cmd";
}

// The program CreateProcessW starts and the command line it gets: the program with its arguments
// quoted, or, for a batch file, the system's cmd.exe running it.
struct CommandToStart {
    std::filesystem::path program;
    std::wstring command_line;
    StartError error = StartError::None;  // a batch file that is missing or a folder
};

CommandToStart command_to_start(const ProcessRequest& request) {
    CommandToStart command{.program = request.program,
                           .command_line = quote_argument(request.program.wstring())};
    for (const std::string& argument : request.arguments) {
        command.command_line += L' ';
        command.command_line += quote_argument(wide_from_utf8(argument));
    }
    if (!is_batch_file(request.program)) {
        return command;
    }
    // The interpreter would start without it and only say so: the caller needs to know.
    const DWORD attributes = GetFileAttributesW(request.program.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        command.error = StartError::NotFound;
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        command.error = StartError::NotRunnable;
    }
    command.program = windows_command_interpreter();
    command.command_line = L"cmd.exe /d /s /c \"" + command.command_line + L"\"";
    return command;
}

// A started program's standard handles, and the list of the only handles it inherits. The
// program's own ends are closed once it has started, so that the pipe ends with the program.
class StandardHandles {
public:
    StandardHandles() { m_startup.StartupInfo.cb = sizeof m_startup; }

    // Output and errors into a pipe this process reads, input from NUL.
    StartError capture() {
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        if (CreatePipe(m_output_read.out(), m_output_write.out(), &inheritable, 0) == 0) {
            return start_error_of(GetLastError());
        }
        SetHandleInformation(m_output_read.get(), HANDLE_FLAG_INHERIT, 0);
        m_no_input.reset(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     &inheritable, OPEN_EXISTING, 0, nullptr));
        if (m_no_input.get() == nullptr) {
            return start_error_of(GetLastError());
        }
        return hand_on(m_no_input.get(), {m_no_input.get(), m_output_write.get()});
    }

    // Output and errors into a file (or NUL), input from the console when it can be handed on.
    StartError write_to(const std::filesystem::path& file) {
        m_output_write.reset(open_output_file(file));
        if (m_output_write.get() == nullptr) {
            return StartError::None;  // the program shares this process's handles
        }
        const HANDLE input = inheritable_console_input();
        return hand_on(input, input != nullptr ? std::vector<HANDLE>{input, m_output_write.get()}
                                               : std::vector<HANDLE>{m_output_write.get()});
    }

    bool any_inherited() const { return m_inherited.has_value(); }
    STARTUPINFOW* startup() { return &m_startup.StartupInfo; }
    HANDLE output_read() const { return m_output_read.get(); }
    void close_program_ends() {
        m_output_write.reset();
        m_no_input.reset();
    }

private:
    StartError hand_on(HANDLE input, std::vector<HANDLE> inherited) {
        m_startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
        m_startup.StartupInfo.hStdInput = input;
        m_startup.StartupInfo.hStdOutput = m_output_write.get();
        m_startup.StartupInfo.hStdError = m_output_write.get();
        m_inherited.emplace(std::move(inherited));
        if (m_inherited->get() == nullptr) {
            return start_error_of(GetLastError());
        }
        m_startup.lpAttributeList = m_inherited->get();
        return StartError::None;
    }

    STARTUPINFOEXW m_startup{};
    Handle m_output_read;
    Handle m_output_write;
    Handle m_no_input;
    std::optional<InheritedHandles> m_inherited;
};

StartError start_process(CommandToStart& command, const std::filesystem::path& working_directory,
                         StandardHandles& handles, PROCESS_INFORMATION& process) {
    const std::wstring program = command.program.wstring();
    const std::wstring folder = working_directory.wstring();
    const BOOL started =
        CreateProcessW(program.c_str(), command.command_line.data(), nullptr, nullptr,
                       handles.any_inherited() ? TRUE : FALSE,
                       handles.any_inherited() ? EXTENDED_STARTUPINFO_PRESENT : 0, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), handles.startup(), &process);
    const DWORD start_error = GetLastError();
    handles.close_program_ends();
    if (started != 0) {
        return StartError::None;
    }
    // A folder is there but no program, whichever error the system gives for it.
    const DWORD attributes = GetFileAttributesW(program.c_str());
    const bool folder_given =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return folder_given ? StartError::NotRunnable : start_error_of(start_error);
}

// Reading to the end while the program runs keeps it from blocking on a full pipe.
std::string read_to_end(HANDLE pipe) {
    std::string output;
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &count, nullptr) != 0 && count > 0) {
        output.append(buffer, count);
    }
    return output;
}

// The program's exit code once it has ended; 255 when it cannot be told.
int wait_for_exit(HANDLE process) {
    constexpr DWORD unknown = 255;
    DWORD exit_code = unknown;
    if (WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0 ||
        GetExitCodeProcess(process, &exit_code) == 0) {
        exit_code = unknown;
    }
    return static_cast<int>(exit_code);
}

}  // namespace

ProcessOutcome SystemProcessRunner::run(const ProcessRequest& request) {
    ProcessOutcome outcome;
    CommandToStart command = command_to_start(request);
    StandardHandles handles;
    outcome.start_error = command.error;
    if (outcome.start_error == StartError::None && request.capture_output) {
        outcome.start_error = handles.capture();
    } else if (outcome.start_error == StartError::None && !request.output_file.empty()) {
        outcome.start_error = handles.write_to(request.output_file);
    }
    if (outcome.start_error != StartError::None) {
        return outcome;
    }
    const InterruptsIgnored interrupts(!request.capture_output);
    PROCESS_INFORMATION process{};
    outcome.start_error = start_process(command, request.working_directory, handles, process);
    if (outcome.start_error != StartError::None) {
        return outcome;
    }
    const Handle process_handle(process.hProcess);
    const Handle thread_handle(process.hThread);
    if (handles.output_read() != nullptr) {
        outcome.output = read_to_end(handles.output_read());
    }
    outcome.exit_status = wait_for_exit(process_handle.get());
    return outcome;
}

}  // namespace trevalo
