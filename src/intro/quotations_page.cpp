// The quotations page: its constant rows and the short walk that prints them.
#include "intro/quotations_page.hpp"

#include <array>
#include <string>
#include <string_view>

#include "console/cp437.hpp"

namespace trevalo {
namespace {

enum class QuotationLineKind : std::uint8_t {
    Quotation,    // part of a quotation's text, in 15 on 9
    Attribution,  // who said or wrote it, in 12 on 9
    Spacer,       // the blank row between two quotations, in 15 on 9
};
using enum QuotationLineKind;

// One printed row: leading spaces, the text, and spaces up to the 80th column.
struct QuotationRow {
    QuotationLineKind kind = Spacer;
    int leading_spaces = 0;
    int text_length = 0;  // in characters, the quotation marks included
    std::string_view text{};
};

// Rows 1 to 23. A quotation's text opens with "`" and closes with "'"; each line is centred by its
// leading spaces and filled to 80 columns with trailing ones. To change a text, keep its length.
// clang-format off
constexpr std::array<QuotationRow, 23> rows = {{
    {Quotation,    0, 77, "`Each dawn the smoke from Trevalo stands higher over its harbour, and at dusk"},
    {Quotation,    3, 74, "more of their little boats slip out to sea beneath our guns on the hills.'"},
    {Attribution, 29, 22, "Diary of Gefr. Max Ulm"},
    {Spacer,      80,  0, ""},
    {Quotation,   18, 43, "`Above Trevalo the sky was not once empty.'"},
    {Attribution, 32, 16, "Sgt. Tom Hallett"},
    {Spacer,      80,  0, ""},
    {Quotation,   14, 52, "`The town holds only as long as the sea stays open.'"},
    {Attribution, 26, 28, "Commandant Lucien Marchetaud"},
    {Spacer,      80,  0, ""},
    {Quotation,   32, 15, "`Seal the bay.'"},
    {Attribution, 27, 25, "Oberst Wilhelm Kastenbach"},
    {Spacer,      80,  0, ""},
    {Quotation,    7, 65, "`They came down out of the sun, and still the little boats came.'"},
    {Attribution, 28, 24, "Lieutenant Yves Carmelet"},
    {Spacer,      80,  0, ""},
    {Quotation,    2, 75, "`We marched into Trevalo with our rifles and we waded out with our boots in"},
    {Quotation,   34, 14, "hand, soaked.'"},
    {Attribution, 26, 31, "A British army officer, Trevalo"},
    {Spacer,      80,  0, ""},
    {Quotation,    0, 80, "`Three squadrons against a whole air fleet, above a burning town we could barely"},
    {Quotation,   19, 45, "see, and not a man of mine ever turned back.'"},
    {Attribution, 28, 25, "Wing Commander R. Halwood"},
}};
// clang-format on

constexpr bool row_fits(const QuotationRow& row) {
    return all_displayable(row.text) &&
           static_cast<int>(display_width(row.text)) == row.text_length &&
           row.leading_spaces >= 0 && row.leading_spaces + row.text_length <= screen_columns &&
           (row.kind != Spacer || (row.text.empty() && row.leading_spaces == screen_columns));
}

constexpr bool all_rows_fit() {
    for (const QuotationRow& row : rows) {
        if (!row_fits(row)) {
            return false;
        }
    }
    return true;
}

// Each quotation opens with "`" on its first line and closes with "'" on its last, directly above
// its attribution.
constexpr bool quotation_marks_in_place() {
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const QuotationRow& row = rows[index];
        if (row.kind != Quotation) {
            continue;
        }
        const bool first = index == 0 || rows[index - 1].kind != Quotation;
        const bool last = rows[index + 1].kind != Quotation;
        if (first != row.text.starts_with('`') || last != row.text.ends_with('\'')) {
            return false;
        }
        if (last && rows[index + 1].kind != Attribution) {
            return false;
        }
    }
    return true;
}

// Seven quotations of 2, 1, 1, 1, 1, 2 and 2 lines, a spacer between each two.
constexpr bool seven_quotations_in_order() {
    constexpr std::array<int, 7> lines_per_quotation = {2, 1, 1, 1, 1, 2, 2};
    std::size_t index = 0;
    for (std::size_t quotation = 0; quotation < lines_per_quotation.size(); ++quotation) {
        if (quotation > 0 && rows[index++].kind != Spacer) {
            return false;
        }
        for (int line = 0; line < lines_per_quotation[quotation]; ++line) {
            if (rows[index++].kind != Quotation) {
                return false;
            }
        }
        if (rows[index++].kind != Attribution) {
            return false;
        }
    }
    return index == rows.size();
}

static_assert(all_rows_fit(), "every row is at most 80 columns and its text has the stated length");
static_assert(quotation_marks_in_place());
static_assert(seven_quotations_in_order());

// The full 80 columns of a row: it covers the whole screen row, so the blue band has no gaps, and
// its line end then only moves the cursor on (the pending wrap), so no row is skipped.
std::string full_row(const QuotationRow& row) {
    std::string line(static_cast<std::size_t>(row.leading_spaces), ' ');
    line += row.text;
    line.append(static_cast<std::size_t>(screen_columns - row.leading_spaces - row.text_length),
                ' ');
    return line;
}

}  // namespace

Status show_quotations_page(Console& console) {
    console.clear_screen();
    console.select_mode(DisplayMode::Text);
    console.set_colours(quotation_colours);
    for (const QuotationRow& row : rows) {
        if (row.kind == Attribution) {
            console.set_colours(attribution_colours);
            console.print_line(full_row(row));
            console.set_colours(quotation_colours);
        } else {
            console.print_line(full_row(row));
        }
    }
    return console.wait(0);
}

}  // namespace trevalo
