// The boxed page: constant tables of page lines, and the function that draws them.
#pragma once

#include <span>
#include <string_view>

#include "console/colour.hpp"
#include "console/console.hpp"
#include "console/cp437.hpp"

namespace trevalo {

enum class PageLineKind : std::uint8_t {
    TopBorder,     // "   ╔═…═╗"
    BottomBorder,  // "   ╚═…═╝"
    Blank,         // "   ║", 70 spaces, "║"
    Framed,        // "   ║", margin spaces, text, spaces to 70, "║"; all in the frame colours
    FramedText,    // left piece (3 spaces, "║", L spaces), text in its own colours, right piece
};

struct PageLine {
    PageLineKind kind = PageLineKind::Blank;
    std::string_view text{};
    int left = 0;   // Framed: the margin; FramedText: L
    int right = 0;  // FramedText: R
    ColourPair colours = box_text_colours;

    // Every line fills the 70 columns between its bars exactly.
    constexpr bool fits() const {
        const auto width = static_cast<int>(display_width(text));
        switch (kind) {
            case PageLineKind::Framed:
                return left >= 0 && left + width <= box_content_width;
            case PageLineKind::FramedText:
                return left >= 0 && right >= 0 && left + width + right == box_content_width;
            default:
                return text.empty();
        }
    }
};

constexpr PageLine top_border() {
    return {PageLineKind::TopBorder};
}
constexpr PageLine bottom_border() {
    return {PageLineKind::BottomBorder};
}
constexpr PageLine blank_framed() {
    return {PageLineKind::Blank};
}
constexpr PageLine framed(std::string_view text, int margin = 1) {
    return {PageLineKind::Framed, text, margin};
}
constexpr PageLine framed_text(int left, std::string_view text, int right,
                               ColourPair colours = box_text_colours) {
    return {PageLineKind::FramedText, text, left, right, colours};
}

template <std::size_t N>
constexpr bool all_fit(const std::array<PageLine, N>& lines) {
    for (const PageLine& line : lines) {
        if (!line.fits()) {
            return false;
        }
    }
    return true;
}

// Prints one line at the cursor with a line end; frame parts in 0 on 7, leaving 0 on 7 in force.
void draw_page_line(Console& console, const PageLine& line);
// Prints the lines one per row.
void draw_page_lines(Console& console, std::span<const PageLine> lines);
// Prints a framed text line: left piece, the text in its colours, right piece with the line end.
void print_framed_text(Console& console, int left, std::string_view text, ColourPair colours,
                       int right);
// Prints a framed line whose text starts after "   ║" and `margin` spaces.
void print_framed(Console& console, std::string_view text, int margin = 1);
void print_blank_framed(Console& console);

}  // namespace trevalo
