// The start's queries and the reading of their answers.
#include "terminal/terminal_answers.hpp"

#include <algorithm>

#include "terminal/key_decoder.hpp"

namespace trevalo {
namespace {

// These must match the i=1 of the kitty query and the 248 of the palette query that start_queries
// sends.
constexpr std::uint32_t kitty_query_id = 1;
constexpr int palette_query_index = 248;
// The device attribute of sixel graphics.
constexpr int sixel_attribute = 4;

}  // namespace

std::string start_queries(bool palette) {
    std::string queries;
    if (palette) {
        queries += "\x1b]4;248;?\x1b\\";
    }
    queries +=
        "\x1b_Gi=1,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
        "\x1b[16t"
        "\x1b[c";
    return queries;
}

// The readers are tried in turn, and the first to recognise the report wins; any other report
// changes nothing. Only a device attributes answer sets m_complete, and m_sixel holds what the
// latest such answer said.
void TerminalAnswers::take(std::string_view report) {
    if (kitty_graphics_accepted(report, kitty_query_id)) {
        m_kitty = true;
    } else if (const auto attributes = primary_device_attributes(report)) {
        m_sixel =
            std::find(attributes->begin(), attributes->end(), sixel_attribute) != attributes->end();
        m_complete = true;
    } else if (const auto cell = cell_size_report(report)) {
        m_cell = *cell;
    } else if (palette_colour_report(report, palette_query_index)) {
        m_palette256 = true;
    }
}

// A kitty OK outranks sixel, even when the device attributes also name sixel.
PictureProtocol TerminalAnswers::pictures() const {
    if (m_kitty) {
        return PictureProtocol::Kitty;
    }
    return m_sixel ? PictureProtocol::Sixel : PictureProtocol::HalfBlocks;
}

}  // namespace trevalo
