// libFuzzer target for the key decoder: each input is the bytes a terminal sends.
//
// ctest runs it for a fixed number of runs. For a long run by hand (see picture_viewer_fuzz.cpp):
//
//   build/ci-sanitize/fuzz/trevalo_fuzz_key_decoder -runs=10000000 -max_len=256
//
// Besides the sanitizers' checks: the bytes decode the same whether they arrive at once or one at
// a time; once the pending sequence is finished the decoder waits for nothing; and whatever came
// before, a terminal's answer that follows is set apart as a report and never becomes key presses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_decoder.hpp"

namespace {

struct Decoded {
    std::vector<trevalo::KeyEvent> keys;
    std::vector<std::string> reports;
    bool operator==(const Decoded&) const = default;
};

Decoded drain(trevalo::KeyDecoder& decoder) {
    Decoded decoded;
    while (auto key = decoder.next_key()) {
        decoded.keys.push_back(*key);
    }
    while (auto report = decoder.next_report()) {
        decoded.reports.push_back(std::move(*report));
    }
    return decoded;
}

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// Answers the program asks for at start: device attributes, kitty graphics, cell size.
constexpr std::string_view answers[] = {"\x1b[?62;4c", "\x1b_Gi=31;OK\x1b\\", "\x1b[6;16;8t"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    trevalo::KeyDecoder whole;
    whole.feed(bytes);
    trevalo::KeyDecoder bytewise;
    for (const char byte : bytes) {
        bytewise.feed(std::string_view(&byte, 1));
    }
    check(drain(whole) == drain(bytewise));
    check(whole.waiting_for_more() == bytewise.waiting_for_more());

    whole.finish_pending();
    check(!whole.waiting_for_more());
    (void)drain(whole);
    for (const std::string_view answer : answers) {
        whole.feed(answer);
        const Decoded after = drain(whole);
        check(after.keys.empty());
        check(after.reports.size() == 1 && after.reports[0] == answer);
        check(!whole.waiting_for_more());
    }
    return 0;
}
