// Matching 8.3 patterns and building renamed names.
#include "dosname/dos_pattern.hpp"

#include "console/strings.hpp"

namespace trevalo {
namespace {

// A '*' accepts the rest of the part, and anything after it in the pattern is ignored. A '?' takes
// one character, or none past the part's end. "?qm" matches "1qm" but not "qm": the '?' takes 'q',
// and then 'q' meets 'm'.
bool matches_part(std::string_view pattern, std::string_view part) {
    std::size_t at = 0;
    for (const char p : pattern) {
        if (p == '*') {
            return true;
        }
        if (p == '?') {
            if (at < part.size()) {
                ++at;
            }
            continue;
        }
        if (at >= part.size() || ascii_lower(p) != ascii_lower(part[at])) {
            return false;
        }
        ++at;
    }
    return at == part.size();
}

// The pattern is followed position by position. A '?' copies the part's character at that index,
// '*' copies the rest from that index, and any other character replaces. "?B?" with "xyz" gives
// "xBz".
std::string renamed_part(std::string_view pattern, std::string_view part) {
    std::string result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char p = pattern[i];
        if (p == '*') {
            if (i < part.size()) {
                result += part.substr(i);
            }
            break;
        }
        if (p == '?') {
            if (i < part.size()) {
                result += part[i];
            }
            continue;
        }
        result += p;
    }
    return result;
}

}  // namespace

bool same_name(std::string_view left, std::string_view right) {
    return same_ignoring_case(left, right);
}

// The split is at the last dot: "a.b.c" gives "a.b" and "c". A name without a dot, or ending in
// one, has an empty extension.
NameParts split_name(std::string_view file_name) {
    const std::size_t dot = file_name.rfind('.');
    if (dot == std::string_view::npos) {
        return {file_name, {}};
    }
    return {file_name.substr(0, dot), file_name.substr(dot + 1)};
}

bool matches_pattern(std::string_view pattern, std::string_view file_name) {
    // "." and ".." are directory entries, never files a pattern can reach.
    if (file_name.empty() || file_name == "." || file_name == "..") {
        return false;
    }
    // A pattern with no dot has an empty extension, which matches only an empty extension: "*"
    // matches "KOV" but not "KOV.EXE".
    const NameParts wanted = split_name(pattern);
    const NameParts name = split_name(file_name);
    return matches_part(wanted.base, name.base) && matches_part(wanted.extension, name.extension);
}

bool has_wildcards(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

std::string renamed_name(std::string_view new_pattern, std::string_view file_name) {
    const NameParts wanted = split_name(new_pattern);
    const NameParts name = split_name(file_name);
    std::string result = renamed_part(wanted.base, name.base);
    // The extension is added only when the pattern has a dot and the result is not empty. "*.bak"
    // turns "kov.exe" into "kov.bak", while "*" turns it into "kov".
    const bool pattern_has_dot = new_pattern.find('.') != std::string_view::npos;
    if (pattern_has_dot) {
        const std::string extension = renamed_part(wanted.extension, name.extension);
        if (!extension.empty()) {
            result += '.';
            result += extension;
        }
    }
    return result;
}

}  // namespace trevalo
