// A terminal emulator in memory (libvterm) for tests: bytes a program writes go in, and the screen
// comes out as a user would see it, cell by cell with colours.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace trevalo::testing {

// A colour as the terminal shows it.
struct SeenColour {
    bool is_default = false;  // the terminal's own foreground or background colour
    int index = -1;           // the palette index the program chose (0 to 255), or -1 for 24-bit
    std::uint8_t red = 0;     // 24-bit colours only
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const SeenColour&, const SeenColour&) = default;

    static SeenColour indexed(int index) { return SeenColour{false, index, 0, 0, 0}; }
    static SeenColour rgb(std::uint32_t hex) {
        return SeenColour{false, -1, static_cast<std::uint8_t>(hex >> 16),
                          static_cast<std::uint8_t>(hex >> 8), static_cast<std::uint8_t>(hex)};
    }
    static SeenColour terminal_default() { return SeenColour{true, -1, 0, 0, 0}; }
};
std::string describe(const SeenColour& colour);
// How test failures print a colour.
inline void PrintTo(const SeenColour& colour, std::ostream* out) {
    *out << describe(colour);
}

struct SeenCell {
    std::string text;  // UTF-8; a blank cell is " "
    SeenColour foreground;
    SeenColour background;
};

class VirtualTerminal {
public:
    VirtualTerminal(int rows, int columns);
    ~VirtualTerminal();
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;

    // Bytes the program wrote to the terminal.
    void write(std::string_view bytes);
    // What the terminal answered to queries since the last call, to be sent back to the program.
    std::string take_answers();
    void resize(int rows, int columns);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    // Rows and columns counted from 1, as on the console.
    SeenCell cell(int row, int column) const;
    std::string row_text(int row) const;  // every cell of the row, blanks included
    std::string screen_text() const;      // all rows, each followed by '\n'
    int cursor_row() const;
    int cursor_column() const;
    bool cursor_visible() const { return m_cursor_visible; }
    bool alternate_screen() const { return m_alternate_screen; }

private:
    static int on_property(int property, void* value, void* user);

    VTerm* m_terminal = nullptr;
    VTermScreen* m_screen = nullptr;
    int m_rows = 0;
    int m_columns = 0;
    bool m_cursor_visible = true;
    bool m_alternate_screen = false;
};

}  // namespace trevalo::testing
