// Tests of the terminal input decoder: keys, sequences, terminal answers, and split reads.
#include "terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trevalo {
namespace {

// The keys and the reports of one decoder, kept in two lists, so a case can check that a
// terminal's answer made no key.
struct Decoded {
    std::vector<KeyEvent> keys;
    std::vector<std::string> reports;
};

// Empties the key queue first and then the report queue; the two are separate queues, so how keys
// and reports interleaved is lost, which is why "keys around an answer" lists them apart.
Decoded drain(KeyDecoder& decoder) {
    Decoded decoded;
    while (auto key = decoder.next_key()) {
        decoded.keys.push_back(*key);
    }
    while (auto report = decoder.next_report()) {
        decoded.reports.push_back(*report);
    }
    return decoded;
}

// Feeds the bytes in pieces cut at the given positions, then gives up waiting for more.
Decoded decode(std::string_view bytes, const std::vector<std::size_t>& cuts = {}) {
    // A fresh decoder for each call, so no pending ESC and no remembered carriage return carries
    // over between cases or cuts. The cuts must rise and stay within the bytes: "\x1b[A" with cuts
    // {1, 2} is fed as "\x1b", "[", "A".
    KeyDecoder decoder;
    std::size_t start = 0;
    for (const std::size_t cut : cuts) {
        decoder.feed(bytes.substr(start, cut - start));
        start = cut;
    }
    decoder.feed(bytes.substr(start));
    // Without this, a case ending in a lone ESC or an unfinished sequence would yield no key at
    // all rather than Escape or Other.
    decoder.finish_pending();
    return drain(decoder);
}

// Names each key by the numeric value of its kind, so the names array must follow the order of
// KeyKind's enumerators. Comparing these strings instead of the events gives readable failures.
std::string describe(const std::vector<KeyEvent>& keys) {
    static constexpr const char* names[] = {"Character", "Enter", "Backspace",
                                            "Escape",    "Break", "Other"};
    std::string text;
    for (const KeyEvent& key : keys) {
        text += names[static_cast<int>(key.kind)];
        if (key.kind == KeyKind::Character) {
            // The glyph as a number: 'a' gives "Character(97) ".
            text += "(" + std::to_string(key.glyph) + ")";
        }
        text += ' ';
    }
    return text;
}

// The reports default to empty, so most cases list only their keys.
struct DecoderCase {
    const char* name;
    std::string bytes;
    std::vector<KeyEvent> keys;
    std::vector<std::string> reports = {};
};

// clang-format off
const std::vector<DecoderCase> decoder_cases = {
    {"printable ASCII",          "a7 ",               {character_key('a'), character_key('7'), character_key(' ')}},
    {"Enter as CR",              "\r",                {enter_key}},
    {"Enter as LF",              "\n",                {enter_key}},
    {"CR LF is one Enter",       "\r\n",              {enter_key}},
    {"two CRs are two Enters",   "\r\r",              {enter_key, enter_key}},
    {"LF CR is two Enters",      "\n\r",              {enter_key, enter_key}},
    {"CR, key, LF",              "\rx\n",             {enter_key, character_key('x'), enter_key}},
    {"Backspace as DEL",         "\x7f",              {backspace_key}},
    {"Backspace as BS",          "\b",                {backspace_key}},
    {"Ctrl+C is a break",        "\x03",              {break_key}},
    {"Tab is glyph 9",           "\t",                {character_key(9)}},
    {"other control bytes",      std::string("\x01\x1a\x00", 3), {other_key, other_key, other_key}},
    {"UTF-8 two bytes",          "\xc3\xa9",          {character_key(0x82)}},   // é
    {"UTF-8 box drawing",        "\xe2\x95\x94",      {character_key(0xC9)}},   // ╔
    {"UTF-8 no glyph",           "\xe2\x82\xac",      {other_key}},             // €
    {"UTF-8 four bytes",         "\xf0\x9f\x98\x80x", {other_key, character_key('x')}},
    {"stray continuation",       "\x80z",             {other_key, character_key('z')}},
    {"character cut short",      "\xc3(",             {other_key, character_key('(')}},
    {"overlong form",            "\xe0\x80\x80",      {other_key}},
    {"surrogate",                "\xed\xa0\x80",      {other_key}},
    {"not a lead byte",          "\xff",              {other_key}},
    {"lone ESC",                 "\x1b",              {escape_key}},
    {"two ESCs",                 "\x1b\x1b",          {escape_key, escape_key}},
    {"ESC then a control",       "\x1b\r",            {escape_key, enter_key}},
    {"arrow up",                 "\x1b[A",            {other_key}},
    {"arrow then a character",   "\x1b[Dq",           {other_key, character_key('q')}},
    {"F1 as SS3",                "\x1bOP",            {other_key}},
    {"F5",                       "\x1b[15~",          {other_key}},
    {"Ctrl+Right",               "\x1b[1;5C",         {other_key}},
    {"Linux console F1",         "\x1b[[A",           {other_key}},
    {"ESC then a letter",        "\x1bx",             {escape_key, character_key('x')}},
    {"ESC then a digit, Enter",  "\x1b" "7\r",         {escape_key, character_key('7'), enter_key}},
    {"ESC then e acute",         "\x1b\xc3\xa9",      {escape_key, character_key(0x82)}},
    {"ESC then a stray byte",    "\x1b\xff",          {escape_key, other_key}},
    {"ESC ESC arrow",            "\x1b\x1b[B",        {escape_key, other_key}},
    {"sequence cut by ESC",      "\x1b[1\x1b[A",      {other_key, other_key}},
    {"cut sequence at the end",  "\x1b[",             {other_key}},
    {"CSI R is a key (F3)",      "\x1b[1;2R",         {other_key}},
    {"device attributes",        "\x1b[?62;4;22c",    {},         {"\x1b[?62;4;22c"}},
    {"secondary attributes",     "\x1b[>1;10;0c",     {},         {"\x1b[>1;10;0c"}},
    {"cell size report",         "\x1b[6;16;8t",      {},         {"\x1b[6;16;8t"}},
    {"mode report",              "\x1b[?2026;2$y",    {},         {"\x1b[?2026;2$y"}},
    {"kitty graphics answer",    "\x1b_Gi=31;OK\x1b\\", {},       {"\x1b_Gi=31;OK\x1b\\"}},
    {"OSC ended by BEL",         "\x1b]11;rgb:0/0/0\x07", {},     {"\x1b]11;rgb:0/0/0\x07"}},
    {"keys around an answer",    "a\x1b[?1;2cb",      {character_key('a'), character_key('b')}, {"\x1b[?1;2c"}},
    {"string cut short",         "\x1b_Gi=1\x1b[A",   {other_key}},
};
// clang-format on

TEST(KeyDecoder, DecodesEachCaseWholeAndInEverySplit) {
    for (const DecoderCase& test : decoder_cases) {
        // Marks every failure below with the case's name, since all cases run in this one test.
        SCOPED_TRACE(test.name);
        const Decoded whole = decode(test.bytes);
        EXPECT_EQ(describe(whole.keys), describe(test.keys));
        EXPECT_EQ(whole.reports, test.reports);
        // A read may end anywhere: cutting the bytes in two at every place decodes the same.
        for (std::size_t cut = 1; cut < test.bytes.size(); ++cut) {
            // With cut 1 on "\x1b[A", the pieces are "\x1b" and "[A". The first piece only leaves
            // the decoder waiting, because finish_pending comes only after the last piece, so no
            // Escape may be made of it.
            const Decoded split = decode(test.bytes, {cut});
            EXPECT_EQ(describe(split.keys), describe(test.keys)) << "cut at " << cut;
            EXPECT_EQ(split.reports, test.reports) << "cut at " << cut;
        }
        // And byte by byte.
        std::vector<std::size_t> every_byte;
        // Cuts 1 to size - 1 put each byte in a feed of its own; for a one-byte case the list
        // stays empty and the bytes go in whole.
        for (std::size_t cut = 1; cut < test.bytes.size(); ++cut) {
            every_byte.push_back(cut);
        }
        // This check compares only the keys, not the reports.
        EXPECT_EQ(describe(decode(test.bytes, every_byte).keys), describe(test.keys));
    }
}

// Keys already decoded stay queued and can be drained while an ESC is still unresolved.
TEST(KeyDecoder, WaitsForMoreOnlyInsideASequence) {
    KeyDecoder decoder;
    decoder.feed("ab");
    EXPECT_FALSE(decoder.waiting_for_more());
    decoder.feed("\x1b");
    EXPECT_TRUE(decoder.waiting_for_more());
    EXPECT_EQ(describe(drain(decoder).keys), describe({character_key('a'), character_key('b')}));
    // The rest of an arrow key arrives in a later read: no Escape was made of its first byte.
    decoder.feed("[");
    EXPECT_TRUE(decoder.waiting_for_more());
    // The final byte ends the control sequence, which returns the decoder to the ground state.
    decoder.feed("B");
    EXPECT_FALSE(decoder.waiting_for_more());
    EXPECT_EQ(describe(drain(decoder).keys), describe({other_key}));
    // Two of the three bytes of a box-drawing character. finish_pending gives up on it, and it
    // becomes an Other key, not the glyph.
    decoder.feed("\xe2\x95");
    EXPECT_TRUE(decoder.waiting_for_more());
    decoder.finish_pending();
    EXPECT_FALSE(decoder.waiting_for_more());
    EXPECT_EQ(describe(drain(decoder).keys), describe({other_key}));
}

// Whether a carriage return came last outlives a feed call. So the LF opening the second read is
// swallowed into the first Enter, while the LF after '5' is an Enter of its own.
TEST(KeyDecoder, CarriageReturnAndLineFeedInSeparateReadsAreOneEnter) {
    KeyDecoder decoder;
    decoder.feed("\r");
    EXPECT_EQ(describe(drain(decoder).keys), describe({enter_key}));
    decoder.feed("\n5\n");
    EXPECT_EQ(describe(drain(decoder).keys), describe({character_key('5'), enter_key}));
}

// A thousand digits run the sequence past any key's length. It must be skipped, not kept growing,
// and nothing it leaves before the final 'z' may enter the buffer as typed text.
TEST(KeyDecoder, DropsGarbageSequencesWithoutGrowing) {
    KeyDecoder decoder;
    decoder.feed("\x1b[" + std::string(1000, '1') + "A" + "z");
    decoder.finish_pending();
    const Decoded decoded = drain(decoder);
    ASSERT_FALSE(decoded.keys.empty());
    EXPECT_EQ(decoded.keys.back(), character_key('z'));
    for (std::size_t i = 0; i + 1 < decoded.keys.size(); ++i) {
        EXPECT_FALSE(decoded.keys[i].enters_buffer()) << "a digit of a garbage sequence was typed";
    }
}

// Only "ESC [ ?" with numeric parameters ending in 'c' is accepted. A secondary answer (">"), a
// non-numeric parameter, or another final byte gives nullopt.
TEST(TerminalReports, DeviceAttributes) {
    EXPECT_EQ(primary_device_attributes("\x1b[?62;4;22c"), (std::vector<int>{62, 4, 22}));
    EXPECT_EQ(primary_device_attributes("\x1b[?1;2c"), (std::vector<int>{1, 2}));
    EXPECT_EQ(primary_device_attributes("\x1b[>1;2c"), std::nullopt);
    EXPECT_EQ(primary_device_attributes("\x1b[?1;xc"), std::nullopt);
    EXPECT_EQ(primary_device_attributes("\x1b[6;16;8t"), std::nullopt);
}

// The answer is accepted only with the matching image number and an OK status, after ESC _. The
// same text after ESC ] is refused.
TEST(TerminalReports, KittyGraphicsAnswer) {
    EXPECT_TRUE(kitty_graphics_accepted("\x1b_Gi=31;OK\x1b\\", 31));
    EXPECT_FALSE(kitty_graphics_accepted("\x1b_Gi=31;OK\x1b\\", 32));
    EXPECT_FALSE(kitty_graphics_accepted("\x1b_Gi=31;EINVAL:bad\x1b\\", 31));
    EXPECT_FALSE(kitty_graphics_accepted("\x1b]Gi=31;OK\x1b\\", 31));
}

TEST(TerminalReports, PaletteColour) {
    EXPECT_TRUE(palette_colour_report("\x1b]4;248;rgb:a8a8/a8a8/a8a8\x1b\\", 248));
    EXPECT_TRUE(palette_colour_report("\x1b]4;248;rgb:a8/a8/a8\x07", 248));
    EXPECT_FALSE(palette_colour_report("\x1b]4;24;rgb:a8a8/a8a8/a8a8\x1b\\", 248));
    EXPECT_FALSE(palette_colour_report("\x1b]4;2480;rgb:a8a8/a8a8/a8a8\x1b\\", 248));
    EXPECT_FALSE(palette_colour_report("\x1b]11;rgb:0000/0000/0000\x1b\\", 248));
}

// The first parameter must be 6, and the height comes before the width. A zero size, or a report
// of another kind, gives nothing.
TEST(TerminalReports, CellSize) {
    const auto size = cell_size_report("\x1b[6;16;8t");
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 8);
    EXPECT_EQ(size->height, 16);
    EXPECT_FALSE(cell_size_report("\x1b[6;0;8t").has_value());
    EXPECT_FALSE(cell_size_report("\x1b[4;480;640t").has_value());
}

}  // namespace
}  // namespace trevalo
