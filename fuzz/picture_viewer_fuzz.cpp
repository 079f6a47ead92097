// libFuzzer target for the picture viewer: each input is the whole content of a picture file.
//
// ctest runs it for a fixed number of runs over a seed corpus. For a long run by hand, from a build
// configured with clang and -DTREVALO_FUZZ=ON (for example the ci-sanitize preset):
//
//   build/ci-sanitize/fuzz/trevalo_picture_seeds corpus demo/game/TREVALO/INTRO.BMP
//   build/ci-sanitize/fuzz/trevalo_fuzz_picture_viewer corpus tests/data/bmpsuite \
//       -max_len=200000 -jobs=2 -max_total_time=3600
//
// New inputs are written to the first directory. A crash leaves crash-<hash> in the working
// directory; run the target with that file as its only argument to reproduce it.
//
// Besides the sanitizers' checks, every input is held to the viewer's rules (picture_checks.hpp).
#include <cstddef>
#include <cstdint>
#include <span>

#include "console/console.hpp"
#include "console/headless_frontend.hpp"
#include "intro/bitmap_reader.hpp"
#include "intro/picture_viewer.hpp"
#include "picture_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    trevalo::HeadlessFrontend frontend;
    trevalo::Console console(frontend);
    trevalo::MemoryPictureBytes bytes(file);
    const trevalo::PictureOutcome outcome = trevalo::show_picture(console, bytes);
    trevalo::fuzzing::check_showing(file, console, outcome);
    return 0;
}
