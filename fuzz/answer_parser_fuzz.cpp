// libFuzzer target for the answer reader: each input is a typed line, read as a number and as a
// text.
//
// ctest runs it for a fixed number of runs. For a long run by hand (see picture_viewer_fuzz.cpp):
//
//   build/ci-sanitize/fuzz/trevalo_fuzz_answer_parser -runs=10000000 -max_len=300
//
// Besides the sanitizers' checks: an accepted number is finite; blanks after a number change
// nothing; a text answer is a part of the line, and an unquoted one holds no comma and ends in no
// space.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/answer_parser.hpp"

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);

    const trevalo::NumberAnswer number = trevalo::parse_number_answer(line);
    if (number.verdict == trevalo::NumberVerdict::Accepted) {
        check(std::isfinite(number.value));
    }
    const trevalo::NumberAnswer padded = trevalo::parse_number_answer(std::string(line) + " \t ");
    check(padded.verdict == number.verdict);
    if (number.verdict == trevalo::NumberVerdict::Accepted) {
        check(padded.value == number.value ||
              (std::isnan(padded.value) && std::isnan(number.value)));
    }

    const auto text = trevalo::parse_text_answer(line);
    if (text) {
        check(line.find(*text) != std::string_view::npos);
        std::size_t first = 0;
        while (first < line.size() && is_blank(line[first])) {
            ++first;
        }
        const bool quoted = first < line.size() && line[first] == '"';
        if (!quoted) {
            check(text->find(',') == std::string::npos);
            check(text->empty() || text->back() != ' ');
        }
    }
    return 0;
}
