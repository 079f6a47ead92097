// Drawing the lines of a boxed page.
#include "console/boxed_page.hpp"

#include <string>

#include "console/strings.hpp"

namespace trevalo {
namespace {

// Every framed line opens with three blanks and this bar and closes with right_bar, with
// box_content_width columns between them.
constexpr std::string_view left_bar = "   ║";
constexpr std::string_view right_bar = "║";

}  // namespace

// The bars and padding are printed in frame_colours and only the text in colours; frame colours
// are set last, so they stay in force after the line.
void print_framed_text(Console& console, int margin, std::string_view text, ColourPair colours) {
    console.set_colours(frame_colours);
    console.print(left_bar);
    console.print(spaces(margin));
    console.set_colours(colours);
    console.print(text);
    console.set_colours(frame_colours);
    // fill_after counts display width, not bytes, so multi-byte UTF-8 text still puts the closing
    // bar in the same column.
    console.print(spaces(fill_after(text, margin)));
    console.print_line(right_bar);
}

// The whole line is printed in one string in whatever colours are current; draw_page_line sets the
// frame colours first.
void print_framed(Console& console, std::string_view text, int margin) {
    std::string line(left_bar);
    line += spaces(margin);
    line += text;
    line += spaces(fill_after(text, margin));
    line += right_bar;
    console.print_line(line);
}

void print_blank_framed(Console& console) {
    print_framed(console, {}, 0);
}

void draw_page_line(Console& console, const PageLine& line) {
    switch (line.kind) {
        case PageLineKind::TopBorder:
            console.set_colours(frame_colours);
            console.print_top_border_line();
            break;
        case PageLineKind::BottomBorder:
            console.set_colours(frame_colours);
            console.print_bottom_border_line();
            break;
        case PageLineKind::Blank:
            console.set_colours(frame_colours);
            print_blank_framed(console);
            break;
        case PageLineKind::Framed:
            console.set_colours(frame_colours);
            print_framed(console, line.text, line.margin);
            break;
        case PageLineKind::FramedText:
            // print_framed_text sets every colour itself, so nothing is set before it.
            print_framed_text(console, line.margin, line.text, line.colours);
            break;
    }
}

void draw_page_lines(Console& console, std::span<const PageLine> lines) {
    for (const PageLine& line : lines) {
        draw_page_line(console, line);
    }
}

}  // namespace trevalo
