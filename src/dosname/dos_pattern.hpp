// File-name patterns and letter-case rules of a DOS command interpreter, for a case-sensitive disk.
#pragma once

#include <string>
#include <string_view>

namespace trevalo {

// Compares two names as DOS does: letters without regard to case (ASCII letters only).
bool same_name(std::string_view left, std::string_view right);

// A file name split at its last dot; a name without a dot has an empty extension.
struct NameParts {
    std::string_view base;
    std::string_view extension;
};
NameParts split_name(std::string_view file_name);

// Whether a file name matches a pattern such as "*.?qm" or "????????.3qm". The base and the
// extension are matched separately: "*" matches any run of characters to the end of its part, "?"
// any one character or nothing at the end of its part; other characters match without regard to
// case.
bool matches_pattern(std::string_view pattern, std::string_view file_name);

bool has_wildcards(std::string_view text);

// The name a rename pattern gives a file: in each part, "?" keeps the file's character at that
// place (if there is one), "*" keeps the rest of the file's part, anything else is put in as
// written. "ren ????????.1qm ????????.sqm" keeps the base and writes the extension "sqm".
std::string renamed_name(std::string_view new_pattern, std::string_view file_name);

}  // namespace trevalo
