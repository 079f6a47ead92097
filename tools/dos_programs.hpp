// Tiny real DOS programs, a few dozen bytes of 8086 machine code each, as ".COM" images or "MZ"
// executables: the demo's DOS stand-in games and the programs the tests run in a real emulator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trevalo::dos {

// Where a program's first byte lies in its segment: a ".COM" image is loaded at 100h; the code of
// an executable below starts at 0 of its own segment.
enum class Layout : std::uint8_t { Com, Executable };

namespace detail {

inline void put_word(std::string& bytes, std::size_t value) {
    bytes += static_cast<char>(value & 0xFFU);
    bytes += static_cast<char>((value >> 8U) & 0xFFU);
}

inline std::size_t origin(Layout layout) {
    return layout == Layout::Com ? 0x100 : 0;
}

// An "MZ" header of two paragraphs with no relocations; the stack lies in the paragraphs after
// the code, which the minimum allocation reserves.
inline std::string executable_header(std::size_t code_bytes) {
    constexpr std::size_t header_bytes = 32;
    const std::size_t file_bytes = header_bytes + code_bytes;
    const std::size_t code_paragraphs = (code_bytes + 15) / 16;
    std::string header = "MZ";
    put_word(header, file_bytes % 512);          // bytes in the last page
    put_word(header, (file_bytes + 511) / 512);  // pages
    put_word(header, 0);                         // relocations
    put_word(header, header_bytes / 16);         // header paragraphs
    put_word(header, 0x40);                      // minimum extra paragraphs: 1 KiB for the stack
    put_word(header, 0xFFFF);                    // maximum extra paragraphs
    put_word(header, code_paragraphs);           // SS, after the code
    put_word(header, 0x200);                     // SP
    put_word(header, 0);                         // checksum
    put_word(header, 0);                         // IP
    put_word(header, 0);                         // CS
    put_word(header, 0x1C);                      // where the (empty) relocation table is
    put_word(header, 0);                         // overlay
    header.resize(header_bytes, '\0');
    return header;
}

inline std::string finish(Layout layout, const std::string& code) {
    return layout == Layout::Com ? code : executable_header(code.size()) + code;
}

}  // namespace detail

// Creates a file in the current folder of the DOS drive, writes the contents into it and exits.
// `file_name` is an 8.3 name.
inline std::string file_writer(Layout layout, std::string_view file_name,
                               std::string_view contents) {
    constexpr std::size_t code_bytes = 32;
    const std::size_t name_at = detail::origin(layout) + code_bytes;
    const std::size_t contents_at = name_at + file_name.size() + 1;
    std::string code = "\x0E\x1F";    // push cs; pop ds: the data lies in the code's segment
    code += "\xB4\x3C\x31\xC9\xBA";   // mov ah,3Ch (create); xor cx,cx; mov dx,
    detail::put_word(code, name_at);  //   the name
    code += "\xCD\x21\x89\xC3";       // int 21h; mov bx,ax (the handle)
    code += "\xB4\x40\xB9";           // mov ah,40h (write); mov cx,
    detail::put_word(code, contents.size());
    code += '\xBA';                       // mov dx,
    detail::put_word(code, contents_at);  //   the contents
    code += "\xCD\x21\xB4\x3E\xCD\x21";   // int 21h; mov ah,3Eh (close); int 21h
    code += "\xB8";                       // mov ax,4C00h (exit 0)
    detail::put_word(code, 0x4C00);
    code += "\xCD\x21";  // int 21h
    code += file_name;
    code += '\0';
    code += contents;
    return detail::finish(layout, code);
}

// Prints the text (lines ended by "\r\n", no "$" in it), waits for a key and exits.
inline std::string text_and_key(Layout layout, std::string_view text) {
    constexpr std::size_t code_bytes = 18;
    std::string code = "\x0E\x1F";  // push cs; pop ds
    code += "\xB4\x09\xBA";         // mov ah,09h (print to "$"); mov dx,
    detail::put_word(code, detail::origin(layout) + code_bytes);  //   the text
    code += "\xCD\x21\xB4\x08\xCD\x21";  // int 21h; mov ah,08h (key); int 21h
    code += "\xB8";                      // mov ax,4C00h (exit 0)
    detail::put_word(code, 0x4C00);
    code += "\xCD\x21";  // int 21h
    code += text;
    code += '$';
    return detail::finish(layout, code);
}

}  // namespace trevalo::dos
