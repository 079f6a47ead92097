// A program for the process runner's tests on Windows: does what its first argument says.
//   args WORDS...  prints each word it was given followed by "|", a line end, "err" on standard
//                  error, and the folder it runs in
//   exit N         ends with status N
//   much N         prints N times "x"
//   read           reads standard input to its end, then prints "done"
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

// The words exactly as the system's parser reads them from the command line.
void print_utf8(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), length, nullptr, nullptr);
    std::fputs(bytes.c_str(), stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Line ends as written, so the test sees the runner's bytes and not the C runtime's.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"args") {
        for (int index = 2; index < argc; ++index) {
            print_utf8(argv[index]);
            std::fputs("|", stdout);
        }
        std::fputs("\n", stdout);
        std::fflush(stdout);
        std::fputs("err\n", stderr);
        std::fflush(stderr);
        wchar_t folder[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, folder);
        print_utf8(folder);
        std::fputs("\n", stdout);
        return 0;
    }
    if (command == L"exit" && argc > 2) {
        return static_cast<int>(std::wcstol(argv[2], nullptr, 10));
    }
    if (command == L"much" && argc > 2) {
        for (long count = std::wcstol(argv[2], nullptr, 10); count > 0; --count) {
            std::fputc('x', stdout);
        }
        return 0;
    }
    if (command == L"read") {
        while (std::fgetc(stdin) != EOF) {
        }
        std::fputs("done\n", stdout);
        return 0;
    }
    return 100;
}
