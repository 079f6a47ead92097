// libFuzzer target for DOS names: a pattern against a name, and a backslash path resolved in a
// small folder tree without regard to letter case.
//
// ctest runs it for a fixed number of runs. For a long run by hand (see picture_viewer_fuzz.cpp):
//
//   build/ci-sanitize/fuzz/trevalo_fuzz_dos_names -runs=10000000 -max_len=64
//
// After a first byte that chooses matching or resolving, the input is a pattern and a name (or a
// path) separated by the first NUL byte. Besides the
// sanitizers' checks (and no exception escaping): a pattern matches a name exactly when the rules
// written plainly below say so, whatever the letter case of the name; a path resolves to the same
// entry whatever the letter case it is written in, and only ever to something that exists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "dosname/dos_path.hpp"
#include "dosname/dos_pattern.hpp"

namespace fs = std::filesystem;

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The rules of one part (base or extension): "*" matches whatever is left; "?" one character, or
// nothing once the part has ended; any other character itself, in either case; the part must
// then be used up.
bool part_matches(std::string_view pattern, std::string_view part) {
    if (pattern.empty()) {
        return part.empty();
    }
    if (pattern[0] == '*') {
        return true;
    }
    if (pattern[0] == '?') {
        return part_matches(pattern.substr(1), part.empty() ? part : part.substr(1));
    }
    return !part.empty() && lower(pattern[0]) == lower(part[0]) &&
           part_matches(pattern.substr(1), part.substr(1));
}

// Base and extension are split at the last dot, in the pattern and in the name alike.
bool reference_matches(std::string_view pattern, std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    const auto split = [](std::string_view text) {
        const std::size_t dot = text.rfind('.');
        return dot == std::string_view::npos ? std::pair{text, std::string_view{}}
                                             : std::pair{text.substr(0, dot), text.substr(dot + 1)};
    };
    const auto [pattern_base, pattern_extension] = split(pattern);
    const auto [base, extension] = split(name);
    return part_matches(pattern_base, base) && part_matches(pattern_extension, extension);
}

std::string with_case(std::string_view text, char (*change)(char)) {
    std::string changed(text);
    for (char& c : changed) {
        c = change(c);
    }
    return changed;
}

// A tree with no two names that differ only in letter case, so every spelling finds one entry;
// removed when the fuzzer ends.
class Tree {
public:
    Tree()
        : m_root(fs::temp_directory_path() /
                 ("trevalo-dosnames-" + std::to_string(std::random_device{}()))) {
        for (const char* folder : {"side/Allied", "sqn/19Sqn", "sqn/jg52", "Phase/26MAY"}) {
            fs::create_directories(m_root / folder);
        }
        for (const char* file : {"sqn/19Sqn/19.txt", "sqn/19Sqn/19SQN.PIC", "sqn/jg52/JG52M1.1qm",
                                 "side/Allied/Side.Dat", "KOV.EXE"}) {
            std::ofstream(m_root / file) << "x";
        }
    }
    ~Tree() {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    const fs::path& root() const { return m_root; }

private:
    fs::path m_root;
};

const fs::path& tree() {
    static const Tree made;
    return made.root();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte chooses what is tried: reading folders is slow, matching is not.
    const bool resolve = (data[0] & 1) != 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t separator = input.find('\0');
    const std::string_view pattern = input.substr(0, separator);
    const std::string_view name =
        separator == std::string_view::npos ? std::string_view{} : input.substr(separator + 1);

    if (!resolve) {
        const bool matched = trevalo::matches_pattern(pattern, name);
        check(matched == reference_matches(pattern, name));
        check(matched == trevalo::matches_pattern(pattern, with_case(name, upper)));
        check(matched == trevalo::matches_pattern(with_case(pattern, lower), name));
        return 0;
    }

    // The pattern part read as a backslash path below the tree. Above it ("..") the folders are
    // the system's, which may hold names in two cases, so only the tree's own answers are compared.
    const auto found = trevalo::resolve_dos_path(tree() / "sqn", pattern);
    if (pattern.find("..") != std::string_view::npos) {
        return 0;
    }
    check(found == trevalo::resolve_dos_path(tree() / "sqn", with_case(pattern, upper)));
    check(found == trevalo::resolve_dos_path(tree() / "sqn", with_case(pattern, lower)));
    if (found) {
        std::error_code error;
        check(fs::exists(*found, error));
    }
    return 0;
}
