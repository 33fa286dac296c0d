/*
 * Copies text byte by byte and swaps each control byte for four characters, so a line feed (10)
 * becomes \x0a, while bytes from 128 up pass unchanged.
 */
#include "controlescape.h"

namespace kdr {

std::string EscapeControls(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 32 && byte != 127) {
            out += ch;
            continue;
        }
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

} // namespace kdr
