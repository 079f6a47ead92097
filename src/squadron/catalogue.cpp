// The squadron catalogue's constant texts and the pages and note blocks drawn from them.
#include "squadron/catalogue.hpp"

#include <span>
#include <string>

#include "console/boxed_page.hpp"
#include "console/cp437.hpp"
#include "squadron/history_texts.hpp"

namespace trevalo {
namespace {

// The three labels of the header lines are all ten characters, so the texts line up in column 16.
constexpr std::string_view squad_label = "Squad   : ";
constexpr std::string_view aircraft_label = "Aircraft: ";
constexpr std::string_view bases_label = "Bases   : ";
constexpr int label_width = 10;
constexpr int header_margin = 1;  // the space after "║"
// Room for a header text after the margin and its label.
constexpr int header_text_room = box_content_width - header_margin - label_width;
static_assert(display_width(squad_label) == label_width);
static_assert(display_width(aircraft_label) == label_width);
static_assert(display_width(bases_label) == label_width);

// The twenty units in the order the header page tests their codes; the history lines are joined
// in from history_texts below. Add a unit by adding a row here and its history text there.
// clang-format off
constexpr std::array<SquadronEntry, 20> squadron_headers = {{
    {.code = "19",   .squad = "No.19 Squadron 11 Group RAF Fighter Command",             .aircraft = "Vickers Supermarine Spitfire Mk Ia", .bases = "26th May - 4th June Hornchurch",                              .history_group = 1},
    {.code = "17",   .squad = "No.17 Squadron 11 Group RAF Fighter Command",             .aircraft = "Hawker Hurricane Mk Ia",             .bases = "26th May - 4th June Hornchurch",                              .history_group = 1},
    {.code = "264",  .squad = "No.264 Squadron 11 Group RAF Fighter Command",            .aircraft = "Bolton-Paul Defiant Mk I",           .bases = "26th - 31st May Manston; then withdrawn from battle",         .history_group = 1},
    {.code = "220",  .squad = "No.220 Squadron 16 Group RAF Coastal Command",            .aircraft = "Lockheed Hudson Mk I",               .bases = "26th May - 3rd June Bircham Newton",                          .history_group = 1},
    {.code = "801",  .squad = "No.801 Squadron Royal Navy Fleet Air Arm",                .aircraft = "Blackburn Skua MkII",                .bases = "26th May - 4rd June Bircham Newton",                          .history_group = 2},
    {.code = "825",  .squad = "No.825 Squadron Royal Navy Fleet Air Arm",                .aircraft = "Fairey Swordfish MkI",               .bases = "26th-30th May Detling, 31st May - 3rd June Thorney Island",   .history_group = 2},
    {.code = "110",  .squad = "No.110 Squadron 2 Group RAF Bomber Command",              .aircraft = "Bristol Blenheim MkIV",              .bases = "26th May - 4th June Wattisham",                               .history_group = 2},
    {.code = "37",   .squad = "No.37 Squadron 3 Group RAF Bomber Command",               .aircraft = "Vickers Wellington Mk I",            .bases = "26th May - 4th June Feltwell",                                .history_group = 2},
    {.code = "1",    .squad = "No.1 Squadron 67 Wing Advanced Air Striking Force RAF",   .aircraft = "Hawker Hurricane Mk I",              .bases = "26th May - 2nd June Anglure, 3rd-4th May Chateaudun",         .history_group = 1},
    {.code = "103",  .squad = "No.103 Squadron 75 Wing Advanced Air Striking Force RAF", .aircraft = "Fairey Battle Mk I",                 .bases = "26th May-2nd June Rheges,3rd June Ouzouer, 4th June Echimes", .history_group = 2},
    {.code = "II8",  .squad = "GC II/8 Groupement de Chasse 25 ZOAN Armée de l'Air",     .aircraft = "Bloch MB.152C-1",                    .bases = "26th - 29th May La Panne, 30th May - 4th June Lympne",        .history_group = 3},
    {.code = "AB1",  .squad = "Escadrille AB1 Aéronautique Navale",                      .aircraft = "Vought V156-F",                      .bases = "26th May - 4th June Tangmere",                                .history_group = 3},
    {.code = "JG52", .squad = "II./JG52 V Fliegercorps Luftflotte 3 Luftwaffe",          .aircraft = "Messerschmidt Bf 109E-1",            .bases = "26th-30th May Mannheim, 31st May - 4th June Charleville",     .history_group = 4},
    {.code = "JG26", .squad = "II./JG26 Jadgdfleigerfuhurer 2 Luftflotte 2 Luftwaffe",   .aircraft = "Messerschmidt Bf 109E-3",            .bases = "26th-27th May Antwerp, 29th May - 4th June Chievres",         .history_group = 4},
    {.code = "JG3",  .squad = "III./JG3 Jadgdfleigerfuhurer 2 Luftflotte 2 Luftwaffe",   .aircraft = "Messerschmidt Bf 109E-4",            .bases = "26th May - 4th June Antwerp",                                 .history_group = 4},
    {.code = "ZG26", .squad = "II./ZG26 Jadgdfleigerfuhurer 2 Luftflotte 2 Luftwaffe",   .aircraft = "Messerschmidt Bf 110C-1",            .bases = "26th May - 4th June St. Trond",                               .history_group = 4},
    {.code = "ZG52", .squad = "I./ZG52 V Fleigercorps Luftflotte 3 Luftwaffe",           .aircraft = "Messerschmidt Bf 110C-1",            .bases = "26th - 30th May Mannheim, 31st May - 4th June Charleville",   .history_group = 4},
    {.code = "JG2",  .squad = "IV(N)./JG2 Jagdfleigerfuhrer DB Luftflotte 3 Luftwaffe",  .aircraft = "Messerschmidt Bf 109D-1",            .bases = "26th - 4th June Hopsten",                                     .history_group = 4},
    {.code = "ZG1",  .squad = "Stab I./ZG1 (NVS) Jafu 2 Luftflotte 2 Luftwaffe",         .aircraft = "Messerschmidt Bf 110C-1",            .bases = "26th - 4th June Jever",                                       .history_group = 4},
    {.code = "STG2", .squad = "III./StG2 VIII Fleigercorps Luftflotte 2 Luftwaffe",      .aircraft = "Junkers Ju-87B",                     .bases = "26th - 29th May Laon, 1st - 4th June Cambrai",                .history_group = 4},
}};
// clang-format on

constexpr std::array<SquadronEntry, 20> join_history_texts() {
    std::array<SquadronEntry, 20> entries = squadron_headers;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        entries[index].history = history_texts[index].lines;
    }
    return entries;
}

constexpr std::array<SquadronEntry, 20> squadron_catalogue_entries = join_history_texts();

constexpr bool history_texts_follow_the_catalogue() {
    for (std::size_t index = 0; index < squadron_headers.size(); ++index) {
        if (history_texts[index].code != squadron_headers[index].code) {
            return false;
        }
    }
    return true;
}
static_assert(history_texts_follow_the_catalogue());

// Every header text fits its framed line (history_texts.hpp checks its own lines).
constexpr bool header_texts_fit(const SquadronEntry& entry) {
    for (const std::string_view text : {entry.squad, entry.aircraft, entry.bases}) {
        if (text.empty() || display_width(text) > header_text_room || !all_displayable(text)) {
            return false;
        }
    }
    return true;
}

constexpr bool codes_are_distinct() {
    for (std::size_t first = 0; first < squadron_headers.size(); ++first) {
        for (std::size_t second = first + 1; second < squadron_headers.size(); ++second) {
            if (squadron_headers[first].code == squadron_headers[second].code) {
                return false;
            }
        }
    }
    return true;
}

constexpr bool catalogue_fits() {
    for (const SquadronEntry& entry : squadron_catalogue_entries) {
        if (entry.code.empty() || entry.code.size() > 4 || !header_texts_fit(entry) ||
            entry.history_group < 1 || entry.history_group > 4) {
            return false;
        }
    }
    return codes_are_distinct();
}
static_assert(catalogue_fits());
static_assert(history_line_width == box_content_width - header_margin);

// The history groups, each in the order its codes are tested; the first is the group's fallback.
// A code belongs to the group its catalogue row names (checked below).
constexpr std::array<std::string_view, 5> group_one_codes = {"19", "17", "264", "220", "1"};
constexpr std::array<std::string_view, 5> group_two_codes = {"801", "825", "110", "37", "103"};
constexpr std::array<std::string_view, 2> group_three_codes = {"II8", "AB1"};
constexpr std::array<std::string_view, 8> group_four_codes = {"JG52", "JG26", "JG3", "ZG26",
                                                              "ZG52", "JG2",  "ZG1", "STG2"};
constexpr std::array<std::span<const std::string_view>, 4> history_groups = {
    group_one_codes, group_two_codes, group_three_codes, group_four_codes};

constexpr const SquadronEntry* find_entry(std::string_view code) {
    for (const SquadronEntry& entry : squadron_catalogue_entries) {
        if (entry.code == code) {
            return &entry;
        }
    }
    return nullptr;
}

constexpr bool history_groups_match_the_catalogue() {
    std::size_t members = 0;
    for (std::size_t group = 0; group < history_groups.size(); ++group) {
        for (const std::string_view code : history_groups[group]) {
            const SquadronEntry* entry = find_entry(code);
            if (entry == nullptr || entry->history_group != static_cast<int>(group) + 1) {
                return false;
            }
            ++members;
        }
    }
    return members == squadron_catalogue_entries.size();
}
static_assert(history_groups_match_the_catalogue());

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
    for (const std::string_view line : lines) {
        if (header_margin + display_width(line) > box_content_width) {
            return false;
        }
    }
    return true;
}
static_assert(note_fits(flare_note));
static_assert(note_fits(flare_and_start_mode_note));
static_assert(note_fits(dive_siren_note));

void print_framed_lines(Console& console, std::span<const std::string_view> lines) {
    for (const std::string_view line : lines) {
        print_framed(console, line, header_margin);
    }
}

constexpr std::string_view continue_prompt = " Press any key to continue... ";

std::string joined(std::string_view label, std::string_view text) {
    std::string line(label);
    line += text;
    return line;
}

}  // namespace

std::span<const SquadronEntry> squadron_catalogue() { return squadron_catalogue_entries; }

const SquadronEntry& find_squadron(std::string_view code) {
    const SquadronEntry* entry = find_entry(code);
    return entry != nullptr ? *entry : squadron_catalogue_entries.front();
}

const SquadronEntry& find_in_history_group(int history_group, std::string_view code) {
    if (history_group < 1 || history_group > static_cast<int>(history_groups.size())) {
        return find_squadron(code);
    }
    const std::span<const std::string_view> codes =
        history_groups[static_cast<std::size_t>(history_group - 1)];
    for (const std::string_view member : codes) {
        if (member == code) {
            return find_squadron(member);
        }
    }
    return find_squadron(codes.front());
}

void show_squadron_header_page(Console& console, std::string_view code) {
    const SquadronEntry& entry = find_squadron(code);
    console.clear_screen();
    console.set_colours(frame_colours);
    console.print_top_border_line();
    const int squad_fill = header_text_room - static_cast<int>(display_width(entry.squad));
    print_framed_text(console, header_margin, joined(squad_label, entry.squad), box_text_colours,
                      squad_fill);
    print_framed(console, joined(aircraft_label, entry.aircraft), header_margin);
    print_framed(console, joined(bases_label, entry.bases), header_margin);
    print_blank_framed(console);
}

Status show_squadron_history_page(Console& console, int history_group, std::string_view code) {
    const SquadronEntry& entry = find_in_history_group(history_group, code);
    show_squadron_header_page(console, entry.code);
    print_framed_lines(console, entry.history);
    console.print_bottom_border_line();
    console.set_colours(prompt_colours);
    console.print_line(continue_prompt);
    TREVALO_TRY(console.wait(0));
    console.set_colours(plain_colours);
    return {};
}

void print_flare_note(Console& console) { print_framed_lines(console, flare_note); }

void print_flare_and_start_mode_note(Console& console) {
    print_framed_lines(console, flare_and_start_mode_note);
}

void print_dive_siren_note(Console& console) { print_framed_lines(console, dive_siren_note); }

}  // namespace trevalo
