// The 8.3 pattern matcher and the rename pattern, as tables of names.
#include "dosname/dos_pattern.hpp"

#include <gtest/gtest.h>

namespace trevalo {
namespace {

struct MatchCase {
    std::string_view pattern;
    std::string_view name;
    bool matches;
};

// clang-format off
constexpr MatchCase match_cases[] = {
    // "*.*" takes every file, with or without an extension.
    {"*.*",          "KOV.EXE",       true},
    {"*.*",          "README",        true},
    {"*.*",          "19.txt",        true},
    // "*.?qm": three-character extensions ending in "qm", in any letter case.
    {"*.?qm",        "19A.1qm",       true},
    {"*.?qm",        "19A.SQM",       true},
    {"*.?qm",        "ab.2Qm",        true},
    {"*.?qm",        "ab.qm",         false},  // "?" takes the "q", and "qm" finds only "m"
    {"*.?qm",        "ab.mnu",        false},
    {"*.?qm",        "ab.1qmx",       false},
    {"*.?qm",        "ab",            false},
    // "????????.3qm": any base of up to eight characters.
    {"????????.3qm", "abcdefgh.3qm",  true},
    {"????????.3qm", "ab.3QM",        true},   // "?" matches nothing at the end of the base
    {"????????.3qm", "abcdefghi.3qm", false},  // a ninth character has no "?"
    {"????????.3qm", "ab.2qm",        false},
    {"????????.3qm", "ab",            false},
    // Exact names, without regard to case.
    {"KOV.EXE",      "kov.exe",       true},
    {"KOV.EXE",      "KOV.EX",        false},
    {"KOV.EXE",      "KOV.EXE.bak",   false},
    {"kov.exe",      "KOVA.EXE",      false},
    // "?" inside a part needs a character; "?" at the end may match none.
    {"a?c.txt",      "abc.txt",       true},
    {"a?c.txt",      "ac.txt",        false},
    {"ab?.txt",      "ab.txt",        true},
    {"ab?.t?",       "ab.t",          true},
    // "*" runs to the end of its part only; what follows it in that part is ignored.
    {"19*.txt",      "19sqn.TXT",     true},
    {"19*.txt",      "119.txt",       false},
    {"*x.txt",       "abc.txt",       true},
    {"*",            "README",        true},   // no dot: the extension must be empty
    {"*",            "a.txt",         false},
    {"*.",           "README",        true},
    // The folder entries are never names.
    {"*.*",          ".",             false},
    {"*.*",          "..",            false},
};
// clang-format on

TEST(DosPatternTest, MatchesNameAndExtensionSeparately) {
    for (const MatchCase& test : match_cases) {
        EXPECT_EQ(matches_pattern(test.pattern, test.name), test.matches)
            << test.pattern << " against " << test.name;
    }
}

struct RenameCase {
    std::string_view new_pattern;
    std::string_view name;
    std::string_view renamed;
};

// clang-format off
constexpr RenameCase rename_cases[] = {
    {"????????.sqm", "19A.1qm",      "19A.sqm"},
    {"????????.sqm", "ABCDEFGH.2QM", "ABCDEFGH.sqm"},
    {"????????.sqm", "x",            "x.sqm"},
    {"*.bak",        "notes.txt",    "notes.bak"},
    {"*",            "notes.txt",    "notes"},
    {"new.txt",      "old.txt",      "new.txt"},
    {"x?.*",         "abc.txt",      "xb.txt"},
    {"*.?",          "a.txt",        "a.t"},
};
// clang-format on

TEST(DosPatternTest, RenamePatternKeepsWhatItsWildcardsCover) {
    for (const RenameCase& test : rename_cases) {
        EXPECT_EQ(renamed_name(test.new_pattern, test.name), test.renamed)
            << test.new_pattern << " on " << test.name;
    }
}

TEST(DosPatternTest, ComparesNamesWithoutRegardToCaseAndSplitsAtTheLastDot) {
    EXPECT_TRUE(same_name("Sqn", "SQN"));
    EXPECT_FALSE(same_name("Sqn", "Sqn1"));
    EXPECT_FALSE(same_name("a-b", "a_b"));
    EXPECT_EQ(split_name("KOV.EXE").base, "KOV");
    EXPECT_EQ(split_name("KOV.EXE").extension, "EXE");
    EXPECT_EQ(split_name("README").extension, "");
    EXPECT_EQ(split_name("a.b.c").base, "a.b");
    EXPECT_TRUE(has_wildcards("*.txt"));
    EXPECT_TRUE(has_wildcards("a?.txt"));
    EXPECT_FALSE(has_wildcards("sqn\\19Sqn"));
}

}  // namespace
}  // namespace trevalo
