// The in-memory terminal of the tests, on libvterm.
#include "support/virtual_terminal.hpp"

#include <vterm.h>

#include <cstdio>

namespace trevalo::testing {
namespace {

// Encodes one code point as UTF-8 in 1 to 4 bytes chosen by its range; e.g. 0xE9 gives 0xC3 (0xC0
// | 0xE9 >> 6) then 0xA9 (0x80 | 0x29), and 0x20AC gives 0xE2 0x82 0xAC.
void append_utf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Turns a libvterm colour into what the tests compare. The default test comes first, so the
// terminal's own colour reads as default. Next comes a palette index, and anything else is taken
// as 24-bit RGB.
SeenColour seen(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
        return SeenColour::terminal_default();
    }
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        return SeenColour::indexed(colour.indexed.idx);
    }
    return SeenColour{false, -1, colour.rgb.red, colour.rgb.green, colour.rgb.blue};
}

}  // namespace

// Gives "default", "index N" or "#RRGGBB" with capital hex digits; e.g. SeenColour::rgb(0xFF8000)
// prints "#FF8000".
std::string describe(const SeenColour& colour) {
    if (colour.is_default) {
        return "default";
    }
    char text[32];
    if (colour.index >= 0) {
        std::snprintf(text, sizeof text, "index %d", colour.index);
    } else {
        std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
    }
    return text;
}

VirtualTerminal::VirtualTerminal(int rows, int columns) : m_rows(rows), m_columns(columns) {
    m_terminal = vterm_new(rows, columns);
    vterm_set_utf8(m_terminal, 1);
    m_screen = vterm_obtain_screen(m_terminal);
    vterm_screen_enable_altscreen(m_screen, 1);
    // One callback table is built on the first construction and shared by every terminal; the user
    // pointer passed with it picks the instance. Only settermprop is set, and the lambda captures
    // nothing, so it converts to the function pointer libvterm expects.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks table{};
        table.settermprop = [](VTermProp property, VTermValue* value, void* user) {
            return VirtualTerminal::on_property(property, value, user);
        };
        return table;
    }();
    vterm_screen_set_callbacks(m_screen, &callbacks, this);
    // The reset comes after the callbacks are in place, so properties it sets already reach
    // on_property.
    vterm_screen_reset(m_screen, 1);
}

VirtualTerminal::~VirtualTerminal() {
    vterm_free(m_terminal);
}

// Keeps the cursor's visibility and the alternate-screen switch, which the screen cells don't
// show; returns 1 for every property, ignored ones too.
int VirtualTerminal::on_property(int property, void* value, void* user) {
    auto& self = *static_cast<VirtualTerminal*>(user);
    const auto& term_value = *static_cast<VTermValue*>(value);
    if (property == VTERM_PROP_CURSORVISIBLE) {
        self.m_cursor_visible = term_value.boolean != 0;
    } else if (property == VTERM_PROP_ALTSCREEN) {
        self.m_alternate_screen = term_value.boolean != 0;
    }
    return 1;
}

void VirtualTerminal::write(std::string_view bytes) {
    vterm_input_write(m_terminal, bytes.data(), bytes.size());
    // Flushing the damage puts the changes just written into the screen cells before any cell is
    // read.
    vterm_screen_flush_damage(m_screen);
}

// Drains libvterm's output buffer in reads of up to 256 bytes until a read returns 0, so each
// answer is taken once.
std::string VirtualTerminal::take_answers() {
    std::string answers;
    char buffer[256];
    for (std::size_t size = vterm_output_read(m_terminal, buffer, sizeof buffer); size > 0;
         size = vterm_output_read(m_terminal, buffer, sizeof buffer)) {
        answers.append(buffer, size);
    }
    return answers;
}

// The stored size is what row_text and screen_text walk, so it must change together with
// libvterm's.
void VirtualTerminal::resize(int rows, int columns) {
    m_rows = rows;
    m_columns = columns;
    vterm_set_size(m_terminal, rows, columns);
}

SeenCell VirtualTerminal::cell(int row, int column) const {
    VTermScreenCell cell{};
    // libvterm counts from 0, this class from 1, so (1, 1) is the top-left cell.
    vterm_screen_get_cell(m_screen, VTermPos{row - 1, column - 1}, &cell);
    SeenCell result;
    // A cell with no character reads as one space, so row_text keeps every column in its place.
    if (cell.chars[0] == 0) {
        result.text.push_back(' ');
    }
    // Further characters of the cell, such as combining marks, follow the first, up to libvterm's
    // limit or the first 0.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
        append_utf8(result.text, cell.chars[i]);
    }
    result.foreground = seen(cell.fg, true);
    result.background = seen(cell.bg, false);
    return result;
}

std::string VirtualTerminal::row_text(int row) const {
    std::string text;
    for (int column = 1; column <= m_columns; ++column) {
        text += cell(row, column).text;
    }
    return text;
}

std::string VirtualTerminal::screen_text() const {
    std::string text;
    for (int row = 1; row <= m_rows; ++row) {
        text += row_text(row);
        text += '\n';
    }
    return text;
}

// Converts the 0-based cursor of libvterm's state to 1-based.
int VirtualTerminal::cursor_row() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(m_terminal), &position);
    return position.row + 1;
}

int VirtualTerminal::cursor_column() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(m_terminal), &position);
    return position.col + 1;
}

}  // namespace trevalo::testing
