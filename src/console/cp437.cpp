// Conversions between our UTF-8 source texts and the screen's code page 437 glyphs.
#include "console/cp437.hpp"

namespace trevalo {

// decode_utf8 advances index itself, which is why the loop has no increment. Each character
// becomes exactly one byte, and one without a glyph becomes '?'. The output is therefore never
// longer than the input, which is why the input size is reserved.
std::string to_cp437(std::string_view utf8) {
    std::string glyphs;
    glyphs.reserve(utf8.size());
    for (std::size_t index = 0; index < utf8.size();) {
        const auto glyph = glyph_for(decode_utf8(utf8, index));
        glyphs.push_back(static_cast<char>(glyph.value_or('?')));
    }
    return glyphs;
}

// Standard UTF-8 from one to four bytes by range, for example U+00E9 gives 0xC0 | 3 = 0xC3, then
// 0x80 | 0x29 = 0xA9.
void append_utf8(std::string& out, char32_t character) {
    const auto code = static_cast<std::uint32_t>(character);
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Each byte indexes cp437_glyphs, and a zero entry is written as a space. Every byte yields at
// least one output byte, so the reserve is a lower bound.
std::string cp437_to_utf8(std::string_view glyphs) {
    std::string out;
    out.reserve(glyphs.size());
    for (const char glyph : glyphs) {
        const char32_t character = cp437_glyphs[static_cast<unsigned char>(glyph)];
        append_utf8(out, character == 0 ? U' ' : character);
    }
    return out;
}

}  // namespace trevalo
