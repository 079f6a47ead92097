// The Allied squadron menu: its page drawn from the rows, and the text answer that chooses a row.
#include "squadron/allied_menu.hpp"

#include <array>
#include <cstddef>
#include <string>

#include "console/boxed_page.hpp"
#include "console/cp437.hpp"
#include "console/menu_question.hpp"
#include "console/strings.hpp"
#include "squadron/squadron_flow.hpp"

namespace trevalo {
namespace {

// The menu page is two columns of titles and entries, which the one-text lines of the boxed page
// cannot hold, so it has its own row kinds.
enum class MenuRowKind : std::uint8_t { TopBorder, BottomBorder, Blank, Title, Titles, Entries };

constexpr int content_first_column = 5;  // right after "   ║"
constexpr int content_last_column = 74;  // right before the closing "║"

constexpr int no_squadron = -1;

struct MenuRow {
    MenuRowKind kind = MenuRowKind::Blank;
    std::string_view left{};   // starts in left_column; may be empty
    std::string_view right{};  // starts in right_column; may be empty
    int left_column = 7;
    int right_column = 40;
    int left_squadron = no_squadron;  // Entries: the Allied rows whose menu entries they are
    int right_squadron = no_squadron;

    constexpr bool fits() const {
        const auto left_end = left_column + static_cast<int>(display_width(left)) - 1;
        const auto right_end = right_column + static_cast<int>(display_width(right)) - 1;
        return left_column >= content_first_column && left_end < right_column &&
               right_end <= content_last_column && all_displayable(left) && all_displayable(right);
    }
};

constexpr MenuRow border(MenuRowKind kind) {
    return {kind};
}
constexpr MenuRow titles(std::string_view left, std::string_view right, int right_column) {
    return {MenuRowKind::Titles, left, right, 7, right_column};
}
constexpr std::string_view entry_of(int squadron) {
    return squadron == no_squadron
               ? std::string_view{}
               : allied_squadrons[static_cast<std::size_t>(squadron)].menu_entry;
}
// A row of menu entries: the Allied rows' positions (from 0), no_squadron for a gap.
constexpr MenuRow entries(int left, int right) {
    return {MenuRowKind::Entries, entry_of(left), entry_of(right), 7, 40, left, right};
}

// The page, rows 1 to 17. Entries stand in columns 7 and 40; the right-hand titles of the lower
// two groups start one column further left than their entries. Add a squadron's entry by filling
// a gap with its row's position.
// These texts are the program's fixed wording, spelling included; do not correct them.
// clang-format off
constexpr std::array<MenuRow, 17> allied_menu_rows = {{
    border(MenuRowKind::TopBorder),
    border(MenuRowKind::Title),
    border(MenuRowKind::Blank),
    titles("RAF 11 Group Fighter Command", "RAF Bomber Command",              40),
    entries(0,           6),
    entries(1,           7),
    entries(2,           no_squadron),
    border(MenuRowKind::Blank),
    titles("RAF Coastal Command",          "RAF Advanced Air Striking Force", 39),
    entries(3,           8),
    entries(no_squadron, 9),
    border(MenuRowKind::Blank),
    titles("Royal Navy Fleet Air Arm",     "Armee de l'Air and Aeronavale",   39),
    entries(4,           10),
    entries(5,           11),
    border(MenuRowKind::Blank),
    border(MenuRowKind::BottomBorder),
}};
// clang-format on

constexpr bool all_rows_fit() {
    for (const MenuRow& row : allied_menu_rows) {
        if (!row.fits()) {
            return false;
        }
    }
    return true;
}
static_assert(all_rows_fit());

// Every Allied squadron's entry stands on the page exactly once.
constexpr bool every_squadron_is_on_the_page() {
    for (std::size_t squadron = 0; squadron < allied_squadrons.size(); ++squadron) {
        int places = 0;
        for (const MenuRow& row : allied_menu_rows) {
            places += row.left_squadron == static_cast<int>(squadron) ? 1 : 0;
            places += row.right_squadron == static_cast<int>(squadron) ? 1 : 0;
        }
        if (places != 1) {
            return false;
        }
    }
    return true;
}
static_assert(every_squadron_is_on_the_page());

// The title, on blue in columns 19 to 56.
constexpr PageLine allied_title =
    framed_text(14, " Squadron Missions: Allied Air Forces ", title_colours);
static_assert(allied_title.fits());

// These texts are the program's fixed wording, spelling included; do not correct them.
constexpr MenuQuestion squadron_question = {.prompt = " Choose Squadron >>  ",
                                            .refusal = "Choose 1-12"};
static_assert(refusal_counts(squadron_question.refusal, allied_squadrons.size()),
              "the refusal names the last of the Allied rows' menu numbers");

int width_of(std::string_view text) {
    return static_cast<int>(display_width(text));
}

// Group titles in 15 on 7, everything else of the row in the frame colours.
void draw_titles(Console& console, const MenuRow& row) {
    console.set_colours(frame_colours);
    console.print("   ║");
    console.print(spaces(row.left_column - content_first_column));
    console.set_colours(box_text_colours);
    console.print(row.left);
    console.set_colours(frame_colours);
    console.print(spaces(row.right_column - row.left_column - width_of(row.left)));
    console.set_colours(box_text_colours);
    console.print(row.right);
    console.set_colours(frame_colours);
    console.print(spaces(content_last_column + 1 - row.right_column - width_of(row.right)));
    console.print_line("║");
}

// Entries are whole framed lines in the frame colours.
void draw_entries(Console& console, const MenuRow& row) {
    std::string line = "   ║";
    line += spaces(row.left_column - content_first_column);
    line += row.left;
    line += spaces(row.right_column - row.left_column - width_of(row.left));
    line += row.right;
    line += spaces(content_last_column + 1 - row.right_column - width_of(row.right));
    line += "║";
    console.set_colours(frame_colours);
    console.print_line(line);
}

void draw_allied_menu_page(Console& console) {
    console.clear_screen();
    console.set_colours(frame_colours);
    for (const MenuRow& row : allied_menu_rows) {
        switch (row.kind) {
            case MenuRowKind::TopBorder:
                draw_page_line(console, top_border());
                break;
            case MenuRowKind::BottomBorder:
                draw_page_line(console, bottom_border());
                break;
            case MenuRowKind::Blank:
                draw_page_line(console, blank_framed());
                break;
            case MenuRowKind::Title:
                draw_page_line(console, allied_title);
                break;
            case MenuRowKind::Titles:
                draw_titles(console, row);
                break;
            case MenuRowKind::Entries:
                draw_entries(console, row);
                break;
        }
    }
}

}  // namespace

const Squadron* find_allied_squadron(std::string_view answer) {
    // Highest first; the numbers are distinct, so the order of comparison never changes which row
    // an answer chooses.
    for (auto row = allied_squadrons.rbegin(); row != allied_squadrons.rend(); ++row) {
        if (row->menu_number() == answer) {
            return &*row;
        }
    }
    return nullptr;
}

Status run_allied_squadron_menu(Console& console, Shell& shell, const GameLauncher& launch) {
    draw_allied_menu_page(console);
    // The answer is compared as a text, so "01" and "1.0" choose nothing.
    TREVALO_TRY_VALUE(const Squadron* const squadron,
                      ask_text_question(console, squadron_question, [](std::string_view answer) {
                          return find_allied_squadron(answer);
                      }));
    return run_squadron_flow(console, shell, launch, *squadron);
}

}  // namespace trevalo
