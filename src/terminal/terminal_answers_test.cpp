// Tests of the start's queries and of what terminals' answers to them say, the answers read as the
// key decoder sets them apart.
#include "terminal/terminal_answers.hpp"

#include <gtest/gtest.h>

#include "terminal/key_decoder.hpp"

namespace trevalo {
namespace {

// One terminal's answers as they arrive, and what TerminalAnswers should say once all of them are
// taken.
struct AnswersCase {
    const char* name;
    std::string answers;  // what the terminal sends back, as it comes
    bool complete;
    PictureProtocol pictures;
    bool palette256;
    // Stays nullopt when no usable size came, as with "6;0;0".
    std::optional<CellPixels> cell;
};

// clang-format off
const AnswersCase answers_cases[] = {
    {"kitty",                     "\x1b_Gi=1;OK\x1b\\\x1b[6;20;10t\x1b[?62;22c",       true,  PictureProtocol::Kitty,      false, CellPixels{10, 20}},
    {"xterm as a VT340",          "\x1b]4;248;rgb:a8a8/a8a8/a8a8\x1b\\\x1b[6;16;8t\x1b[?63;1;2;4;6;9;15;16;17;18;21;22;28c",
                                                                                         true,  PictureProtocol::Sixel,      true,  CellPixels{8, 16}},
    {"palette told with BEL",     "\x1b]4;248;rgb:a8a8/a8a8/a8a8\x07\x1b[?1;2c",       true,  PictureProtocol::HalfBlocks, true,  std::nullopt},
    {"attributes alone",          "\x1b[?62;22c",                                      true,  PictureProtocol::HalfBlocks, false, std::nullopt},
    {"a 4 among others is no sixel unless whole", "\x1b[?64;14;40c",                   true,  PictureProtocol::HalfBlocks, false, std::nullopt},
    {"kitty refusing",            "\x1b_Gi=1;ENOTSUPPORTED\x1b\\\x1b[?62c",           true,  PictureProtocol::HalfBlocks, false, std::nullopt},
    {"another image's OK",        "\x1b_Gi=7;OK\x1b\\\x1b[?62c",                       true,  PictureProtocol::HalfBlocks, false, std::nullopt},
    {"not yet complete",          "\x1b_Gi=1;OK\x1b\\\x1b[6;16;8t",                    false, PictureProtocol::Kitty,      false, CellPixels{8, 16}},
    {"another entry's colour",    "\x1b]4;17;rgb:0000/0000/5f5f\x1b\\",                false, PictureProtocol::HalfBlocks, false, std::nullopt},
    {"a cell size of nothing",    "\x1b[6;0;0t\x1b[?62c",                              true,  PictureProtocol::HalfBlocks, false, std::nullopt},
    {"nothing",                   "",                                                  false, PictureProtocol::HalfBlocks, false, std::nullopt},
};
// clang-format on

TEST(TerminalAnswers, WhatEachTerminalsAnswersSay) {
    // The answers go through the real decoder, as at start, so each case also checks that every
    // answer is set apart as a report.
    for (const AnswersCase& test : answers_cases) {
        SCOPED_TRACE(test.name);
        KeyDecoder decoder;
        decoder.feed(test.answers);
        TerminalAnswers answers;
        // Reports are taken in the order they arrived.
        while (const auto report = decoder.next_report()) {
            answers.take(*report);
        }
        // A leftover key would mean some answer was mistaken for typing.
        EXPECT_FALSE(decoder.next_key().has_value()) << "an answer read as a key";
        EXPECT_EQ(answers.complete(), test.complete);
        EXPECT_EQ(answers.pictures(), test.pictures);
        EXPECT_EQ(answers.palette256(), test.palette256);
        EXPECT_EQ(answers.cell(), test.cell);
    }
}

// The device attributes query goes last, since its answer says that every answer has come; the
// palette's question only when asked for.
TEST(TerminalAnswers, TheQueriesEndWithTheDeviceAttributes) {
    // Both settings are checked, since only the palette question depends on the flag.
    for (const bool palette : {false, true}) {
        const std::string queries = start_queries(palette);
        EXPECT_TRUE(queries.ends_with("\x1b[c"));
        // The palette query sits at the very start when it is asked for, and is absent otherwise.
        EXPECT_EQ(queries.find("\x1b]4;248;?"), palette ? 0 : std::string::npos);
        EXPECT_NE(queries.find("\x1b_Gi=1,"), std::string::npos);
        EXPECT_NE(queries.find("\x1b[16t"), std::string::npos);
    }
}

}  // namespace
}  // namespace trevalo
