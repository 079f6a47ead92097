// The boxed page: constant tables of page lines, and the function that draws them.
#pragma once

#include <span>
#include <string_view>

#include "console/colour.hpp"
#include "console/console.hpp"
#include "console/cp437.hpp"

namespace trevalo {

// Whether a text fits between the bars of a framed line after `margin` blanks; the blanks after it
// up to the closing bar follow from that. Every table's compile-time check of a framed text uses
// it.
constexpr bool fits_framed(std::string_view text, int margin = 1) {
    return margin >= 0 && margin + static_cast<int>(display_width(text)) <= box_content_width;
}

// The blanks between a framed text and the closing bar.
constexpr int fill_after(std::string_view text, int margin) {
    return box_content_width - margin - static_cast<int>(display_width(text));
}

enum class PageLineKind : std::uint8_t {
    TopBorder,     // "   ╔═…═╗"
    BottomBorder,  // "   ╚═…═╝"
    Blank,         // "   ║", 70 spaces, "║"
    Framed,        // "   ║", margin spaces, text, spaces to 70, "║"; all in the frame colours
    FramedText,  // left piece (3 spaces, "║", margin spaces), text in its own colours, right piece
};

struct PageLine {
    PageLineKind kind = PageLineKind::Blank;
    std::string_view text{};
    int margin = 0;  // Framed, FramedText: the blanks before the text
    ColourPair colours = box_text_colours;

    // Every line fills the 70 columns between its bars.
    constexpr bool fits() const {
        switch (kind) {
            case PageLineKind::Framed:
            case PageLineKind::FramedText:
                return fits_framed(text, margin);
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
constexpr PageLine framed_text(int margin, std::string_view text,
                               ColourPair colours = box_text_colours) {
    return {PageLineKind::FramedText, text, margin, colours};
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
void print_framed_text(Console& console, int margin, std::string_view text, ColourPair colours);
// Prints a framed line whose text starts after "   ║" and `margin` spaces.
void print_framed(Console& console, std::string_view text, int margin = 1);
void print_blank_framed(Console& console);

}  // namespace trevalo
