// The manifest's lines and their replay: names of any bytes, cut-off writes, unconfirmed changes.
#include "originals/originals_manifest.hpp"

#include <gtest/gtest.h>

namespace trevalo {
namespace {

// Digests for the tests. Only the size 0 of the empty one matters to the code, in left_by_program.
constexpr FileDigest original{.size_bytes = 12, .hash = 0x0123456789ABCDEFULL};
constexpr FileDigest variant{.size_bytes = 40, .hash = 0xFEDCBA9876543210ULL};
constexpr FileDigest empty{.size_bytes = 0, .hash = 0x2D06800538D394C2ULL};

// One record of each kind, with names holding a space, a '%', a newline, a tab and bytes above
// 0x7F.
TEST(OriginalsManifestTest, EveryRecordReadsBackAsWritten) {
    const std::vector<ManifestRecord> records = {
        {.kind = RecordKind::Kept,
         .directory = KeptDirectory::Game,
         .name = "KOV.EXE",
         .digest = original},
        {.kind = RecordKind::Added,
         .directory = KeptDirectory::Data,
         .name = "19.txt",
         .digest = {}},
        {.kind = RecordKind::WillWrite,
         .directory = KeptDirectory::Game,
         .name = "with space.dat",
         .digest = variant},
        {.kind = RecordKind::WillRemove,
         .directory = KeptDirectory::Data,
         .name = "100%.1qm",
         .digest = {}},
        {.kind = RecordKind::Done,
         .directory = KeptDirectory::Game,
         .name = "line\nbreak\t%20",
         .digest = {}},
        {.kind = RecordKind::NotDone,
         .directory = KeptDirectory::Data,
         .name = "\xC3\xA9t\xC3\xA9.dat",
         .digest = {}},
    };
    for (const ManifestRecord& record : records) {
        const std::string line = format_record(record);
        SCOPED_TRACE(line);
        ASSERT_EQ(line.back(), '\n');
        // The newline and tab in a name are written as %0A and %09, so the only newline is the one
        // at the end.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line, whatever the name holds";
        EXPECT_EQ(parse_record(std::string_view(line).substr(0, line.size() - 1)), record);
    }
    // The hash is written in lowercase with all 16 digits, while escapes in names use uppercase.
    EXPECT_EQ(format_record(records[0]), "K G 12 0123456789abcdef KOV.EXE\n");
}

TEST(OriginalsManifestTest, LinesThatAreNoRecordAreRefused) {
    // Among them are the header line, an empty name after the digest words, a name where the hash
    // should be, and a size that is no number. There are also an unknown kind or directory letter,
    // escapes cut short or not hex, and a two-letter kind.
    for (const std::string_view line :
         {"", "trevalo originals 1", "K G 12 0123 ", "K G 12 KOV.EXE",
          "K G x 0123456789abcdef KOV.EXE", "Q G KOV.EXE", "N Z KOV.EXE", "N G ", "N G bad%2",
          "N G bad%zz", "KK G KOV.EXE"}) {
        EXPECT_FALSE(parse_record(line).has_value()) << "'" << line << "'";
    }
}

// A journal and what it says about its one name: the state left, and the changes begun since.
struct ReplayCase {
    std::string_view title;
    std::string journal;
    std::optional<FileDigest> original;
    LeftState left;
    std::vector<LeftState> pending;
};

// Each journal speaks only of KOV.EXE in the game directory.
TEST(OriginalsManifestTest, ReplayGivesEachNameItsOriginalLastStateAndUnconfirmedChanges) {
    const std::string kept = "K G 12 0123456789abcdef KOV.EXE\n";
    const std::string will_variant = "W G 40 fedcba9876543210 KOV.EXE\n";
    const std::string will_remove = "X G KOV.EXE\n";
    const std::string done = "C G KOV.EXE\n";
    const std::string not_done = "U G KOV.EXE\n";
    // A confirmation takes the last state announced, and a failure takes back only the last
    // announcement. An unfinished last line counts for nothing, so the W before it stays pending.
    const std::vector<ReplayCase> cases = {
        {"kept, never changed", kept, original, original, {}},
        {"kept, replaced", kept + will_variant + done, original, variant, {}},
        {"kept, deleted then replaced",
         kept + will_remove + done + will_variant + done,
         original,
         variant,
         {}},
        {"a change that failed leaves the last state",
         kept + will_remove + not_done,
         original,
         original,
         {}},
        {"a run killed during a change", kept + will_remove, original, original, {std::nullopt}},
        {"killed, then a later run's change confirmed",
         kept + will_remove + will_variant + done,
         original,
         variant,
         {}},
        {"killed, then a later run's change failed",
         kept + will_remove + will_variant + not_done,
         original,
         original,
         {std::nullopt}},
        {"a name starts once: a second original is no original",
         kept + "K G 40 fedcba9876543210 KOV.EXE\n",
         original,
         original,
         {}},
        {"changes before the name started are not records",
         will_variant + done + kept,
         original,
         original,
         {}},
        {"added", "N G KOV.EXE\n" + will_variant + done, std::nullopt, variant, {}},
        {"an unfinished last line is left out",
         kept + will_variant + "C G KOV.E",
         original,
         original,
         {variant}},
        {"strange lines are skipped",
         "trevalo originals 1\n" + kept + "garbage\n" + will_remove + done,
         original,
         std::nullopt,
         {}},
    };
    for (const ReplayCase& test : cases) {
        SCOPED_TRACE(test.title);
        const ManifestState state = read_manifest(test.journal);
        ASSERT_EQ(state.entries().size(), 1U);
        const ManifestEntry* entry = state.find(KeptDirectory::Game, "KOV.EXE");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->original, test.original);
        EXPECT_EQ(entry->left, test.left);
        EXPECT_EQ(entry->pending, test.pending);
        // Written anew, the entry says the same.
        std::string rewritten;
        // Formatting the entry's records() and replaying them must give back the same original,
        // left state and pending changes, the round trip a journal written anew depends on.
        for (const ManifestRecord& record : entry->records()) {
            rewritten += format_record(record);
        }
        const ManifestState rewritten_state = read_manifest(rewritten);
        const ManifestEntry* again = rewritten_state.find(KeptDirectory::Game, "KOV.EXE");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->original, entry->original);
        EXPECT_EQ(again->left, entry->left);
        EXPECT_EQ(again->pending, entry->pending);
    }
}

// The same name in the game and data directories makes two entries, and A.DAT in the game
// directory is a third. So A.DAT is not found in the data directory.
TEST(OriginalsManifestTest, NamesAreTheirOwnInEachDirectoryAndLetterCaseCounts) {
    const ManifestState state =
        read_manifest("N G a.dat\nK D 12 0123456789abcdef a.dat\nN G A.DAT\n");
    EXPECT_EQ(state.entries().size(), 3U);
    ASSERT_NE(state.find(KeptDirectory::Data, "a.dat"), nullptr);
    EXPECT_EQ(state.find(KeptDirectory::Data, "a.dat")->original, original);
    EXPECT_FALSE(state.find(KeptDirectory::Game, "a.dat")->original.has_value());
    EXPECT_EQ(state.find(KeptDirectory::Data, "A.DAT"), nullptr);
}

struct LeftCase {
    std::string_view title;
    LeftState left;
    std::vector<LeftState> pending;
    LeftState current;
    bool left_by_program;
};

TEST(OriginalsManifestTest, AFileIsTheProgramsWhenItHoldsTheLastOrAnUnconfirmedState) {
    // A file is the program's when it matches the last state or one begun since. No file also
    // counts where the program left an empty one, confirmed or only begun.
    const std::vector<LeftCase> cases = {
        {"the last state", variant, {}, variant, true},
        {"another content", variant, {}, original, false},
        {"gone where the program left a file", variant, {}, std::nullopt, false},
        {"gone where the program deleted it", std::nullopt, {}, std::nullopt, true},
        {"a file where the program deleted it", std::nullopt, {}, variant, false},
        {"the state of a change a killed run began", original, {variant}, variant, true},
        {"the state before that change", original, {variant}, original, true},
        {"an empty file the marker test deleted", empty, {}, std::nullopt, true},
        {"an empty file begun, then deleted", original, {empty}, std::nullopt, true},
    };
    for (const LeftCase& test : cases) {
        // The original takes no part in the answer: only left and pending are compared with the
        // current state.
        const ManifestEntry entry{.directory = KeptDirectory::Data,
                                  .name = "19.txt",
                                  .original = original,
                                  .left = test.left,
                                  .pending = test.pending};
        EXPECT_EQ(entry.left_by_program(test.current), test.left_by_program) << test.title;
    }
}

}  // namespace
}  // namespace trevalo
