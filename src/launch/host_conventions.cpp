// The conventions of POSIX systems and of Windows for finding and starting programs.
#include "launch/host_conventions.hpp"

#include <algorithm>

namespace trevalo {
namespace {

// Windows's own list when PATHEXT is not set.
constexpr std::string_view default_program_extensions = ".COM;.EXE;.BAT;.CMD";

// This keeps only entries that start with '.' and have at least one more character, in their
// original case and order. For example, ".exe;;.Py;bad;." gives {".exe", ".Py"}.
std::vector<std::string> split_extensions(std::string_view list) {
    std::vector<std::string> extensions;
    while (!list.empty()) {
        const std::size_t semicolon = list.find(';');
        const std::string_view extension = list.substr(0, semicolon);
        if (extension.starts_with('.') && extension.size() > 1) {
            extensions.emplace_back(extension);
        }
        // The last piece has no semicolon after it, so the rest of the list becomes empty and the
        // loop ends.
        list =
            semicolon == std::string_view::npos ? std::string_view{} : list.substr(semicolon + 1);
    }
    return extensions;
}

}  // namespace

HostConventions posix_host_conventions() {
    return {};
}

HostConventions windows_host_conventions(
    const std::function<const char*(const char*)>& environment_variable) {
    // A variable that is not set reads as empty, so it is handled the same as one set to "".
    const auto value = [&](const char* name) -> std::string_view {
        const char* text = environment_variable(name);
        return text != nullptr ? std::string_view(text) : std::string_view{};
    };
    HostConventions host;
    host.search_path_separator = ';';
    host.folder_separators = "/\\:";
    const std::string_view extensions = value("PATHEXT");
    // Only an empty or unset PATHEXT falls back to the default list; a PATHEXT whose entries are
    // all dropped gives no extensions at all.
    host.program_extensions =
        split_extensions(extensions.empty() ? default_program_extensions : extensions);
    host.needs_execute_permission = false;
    host.backslash_escapes = false;
    host.always_has_display = true;
    host.native_format = NativeFormat::PortableExecutable;
    // 64-bit Windows often gives ProgramFiles and ProgramW6432 the same value, so a root is added
    // only if it is not already listed. The first-seen order is kept.
    for (const char* variable : {"ProgramFiles", "ProgramW6432", "ProgramFiles(x86)"}) {
        const std::filesystem::path root(value(variable));
        if (!root.empty() &&
            std::find(host.emulator_install_roots.begin(), host.emulator_install_roots.end(),
                      root) == host.emulator_install_roots.end()) {
            host.emulator_install_roots.push_back(root);
        }
    }
    // DOSBox-X's installer puts it straight on the system drive, as C:\DOSBox-X.
    if (const std::string_view drive = value("SystemDrive"); !drive.empty()) {
        // "C:" becomes "C:\", the drive's root, which is listed after the program folders.
        host.emulator_install_roots.emplace_back(std::string(drive) + "\\");
    }
    host.emulator_advice = "install DOSBox";
    return host;
}

}  // namespace trevalo
