// The header and history pages drawn from the squadron rows, and the note blocks.
#include "squadron/catalogue.hpp"

#include <span>
#include <string>

#include "console/boxed_page.hpp"
#include "console/cp437.hpp"

namespace trevalo {
namespace {

// The three labels of the header lines are all ten characters, so the texts line up in column 16.
// These texts are the program's fixed wording, spelling included; do not correct them.
constexpr std::string_view squad_label = "Squad   : ";
// Each label must be exactly ten columns wide; the static_asserts below stop compilation if a
// reworded label is not repadded to ten.
constexpr std::string_view aircraft_label = "Aircraft: ";
constexpr std::string_view bases_label = "Bases   : ";
constexpr int label_width = 10;
constexpr int header_margin = 1;  // the space after "║"
static_assert(display_width(squad_label) == label_width);
static_assert(display_width(aircraft_label) == label_width);
static_assert(display_width(bases_label) == label_width);

// Every header text fits its framed line after the margin and its label.
constexpr bool header_texts_fit() {
    for (const Squadron& row : squadrons) {
        for (const std::string_view text : {row.squad, row.aircraft, row.bases}) {
            // A header text may take at most 70 − 11 = 59 of the columns inside the frame.
            // No.103's Bases text uses all 59 and meets the bar. An empty or undisplayable text
            // also fails, and the static_assert below then stops compilation.
            if (text.empty() || !fits_framed(text, header_margin + label_width) ||
                !all_displayable(text)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(header_texts_fit());
// 68 columns of history text plus one blank on each side make the 70 columns inside the frame, so
// changing either constant alone breaks the build.
static_assert(history_line_width + 2 == box_content_width);

// Tests the rows in order with exact, case-sensitive comparison. The first of two rows sharing a
// code wins, and "jg52" or "19 " finds nothing, which gives null.
constexpr const Squadron* find_row(std::string_view code) {
    for (const Squadron& row : squadrons) {
        if (row.code() == code) {
            return &row;
        }
    }
    return nullptr;
}

// These texts are the program's fixed wording, spelling included; do not correct them.
// The note blocks; an empty text is a blank framed line.
// clang-format off
constexpr std::array<std::string_view, 8> flare_note = {
    "", "", "", "",
    "NOTE: the target marker flares available in the loadout are dropped",
    "using the FIRE ROCKET command",
    "", "",
};
constexpr std::array<std::string_view, 5> flare_and_start_mode_note = {
    "NOTE: the target marker flares available in the loadout are dropped",
    "using the FIRE ROCKET command",
    "",
    "1. Start KOV in Daytime Squadron Mission Mode",
    "2. Start KOV in Nightime Squadron Mission Mode",
};
constexpr std::array<std::string_view, 2> dive_siren_note = {
    "For greater immersion the Dive Siren can be activated by selecting",
    "the third (unused) gun group (Key S) and using the trigger.",
};
// clang-format on

template <std::size_t N>
constexpr bool note_fits(const std::array<std::string_view, N>& lines) {
    // Only the width is checked for note lines, with the one-column margin. The empty lines of
    // flare_note pass.
    for (const std::string_view line : lines) {
        if (!fits_framed(line, header_margin)) {
            return false;
        }
    }
    return true;
}
static_assert(note_fits(flare_note));
static_assert(note_fits(flare_and_start_mode_note));
static_assert(note_fits(dive_siren_note));

// Each line is framed at the cursor in the colours in force. An empty view becomes a blank framed
// line, which flare_note uses for spacing.
void print_framed_lines(Console& console, std::span<const std::string_view> lines) {
    for (const std::string_view line : lines) {
        print_framed(console, line, header_margin);
    }
}

// The prompt is 30 columns including its leading and trailing space. The tests expect all 30 in
// prompt_colours.
constexpr std::string_view continue_prompt = " Press any key to continue... ";

// Builds an owning string, since two string_views cannot be concatenated directly.
std::string joined(std::string_view label, std::string_view text) {
    std::string line(label);
    line += text;
    return line;
}

}  // namespace

std::span<const Squadron> squadron_catalogue() {
    return squadrons;
}

const Squadron& find_squadron(std::string_view code) {
    const Squadron* row = find_row(code);
    // On a miss the first row stands in, so a header page is drawn for any text. find_unit_by_code
    // is the lookup that reports a miss.
    return row != nullptr ? *row : squadrons.front();
}

const Squadron& find_in_history_group(int history_group, std::string_view code) {
    // This is a single pass. A row of the group with the code is returned at once; otherwise the
    // group's first row is remembered. Example: group 2 with "19" skips the rows of other groups,
    // finds no "19" in group 2 and returns 801. Group 3 with "ab1" returns II8, since codes
    // compare with case.
    const Squadron* first_of_group = nullptr;
    for (const Squadron& row : squadrons) {
        if (row.history_group != history_group) {
            continue;
        }
        if (row.code() == code) {
            return row;
        }
        if (first_of_group == nullptr) {
            first_of_group = &row;
        }
    }
    // Only a group with no rows reaches find_squadron here, and then the code's own row is shown
    // whatever its group.
    return first_of_group != nullptr ? *first_of_group : find_squadron(code);
}

void draw_squadron_header_page(Console& console, std::string_view code) {
    const Squadron& entry = find_squadron(code);
    // The screen is cleared before the frame colours are set. Rows 6 to 24 and the columns right
    // of the box therefore keep the colours the caller had in force.
    console.clear_screen();
    console.set_colours(frame_colours);
    console.print_top_border_line();
    // Only the squad line uses box_text_colours. The tests find columns 6 through the end of the
    // squad text bright (15), and the next two lines back in frame_colours.
    print_framed_text(console, header_margin, joined(squad_label, entry.squad), box_text_colours);
    print_framed(console, joined(aircraft_label, entry.aircraft), header_margin);
    print_framed(console, joined(bases_label, entry.bases), header_margin);
    // The header ends with this blank framed line. No bottom border is drawn, so the caller can
    // add its own framed lines.
    print_blank_framed(console);
}

Status show_squadron_history_page(Console& console, int history_group, std::string_view code) {
    const Squadron& entry = find_in_history_group(history_group, code);
    // Passes the found row's own code, not the given one, so header and history come from the same
    // row even after a fallback.
    draw_squadron_header_page(console, entry.code());
    // The twelve lines fill rows 6 to 17, and empty ones become blank framed lines.
    print_framed_lines(console, entry.history);
    console.print_bottom_border_line();
    console.set_colours(prompt_colours);
    console.print_line(continue_prompt);
    // If the wait fails, for example with InputClosed when no key can ever come, that status is
    // returned from here.
    TREVALO_TRY(console.wait(0));
    console.set_colours(plain_colours);
    return {};
}

void print_flare_note(Console& console) {
    print_framed_lines(console, flare_note);
}

void print_flare_and_start_mode_note(Console& console) {
    print_framed_lines(console, flare_and_start_mode_note);
}

void print_dive_siren_note(Console& console) {
    print_framed_lines(console, dive_siren_note);
}

}  // namespace trevalo
