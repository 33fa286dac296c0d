/*
 * Converts text between Windows-1252 bytes and UTF-8 by way of single code points. Towards UTF-8,
 * runs of ASCII are copied whole and the other bytes go through Cp1252CodePoint and AppendUtf8.
 * Towards Windows-1252, each UTF-8 sequence is decoded and handed to FromCodePoint, which searches
 * the same table backwards. Because both directions treat the undefined bytes alike, any byte
 * string survives the trip to UTF-8 and back.
 */
#include "cp1252.h"

#include <cstdint>

namespace kdr {

namespace {

// Code points of bytes 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char FromCodePoint(std::uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    // The five bytes Windows-1252 leaves undefined travel as the C1 controls of the same value.
    if (cp >= 0x80 && cp < 0xA0 && kHigh[cp - 0x80] == 0) return static_cast<char>(cp);
    // The euro sign, 0x20AC, sits at index 0 and so gives byte 0x80. Zero entries are skipped
    // because they mark gaps, not characters.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

// The leading one bits of the first byte tell the length of the sequence, and each later byte
// carries six bits: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char16_t Cp1252CodePoint(unsigned char byte) {
    // An undefined byte such as 0x81 stands for itself, U+0081.
    return byte >= 0x80 && byte < 0xA0 && kHigh[byte - 0x80] != 0 ? kHigh[byte - 0x80] : byte;
}

std::string Cp1252ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    AppendCp1252AsUtf8(out, text);
    return out;
}

void AppendCp1252AsUtf8(std::string& out, std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Stretches of ASCII, the bulk of most texts, are the same in both.
        std::size_t end = pos;
        while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80)
            ++end;
        out.append(text, pos, end - pos);
        if (end == text.size()) break;
        AppendUtf8(out, Cp1252CodePoint(static_cast<unsigned char>(text[end])));
        pos = end + 1;
    }
}

std::string Utf8ToCp1252(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xE  ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
        // A stray continuation byte, or a sequence that would run past the end, costs one '?', and
        // decoding resumes at the very next byte.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out += '?';
            ++i;
            continue;
        }
        // The mask drops the length marker: it is 0x1F, 0x0F and 0x07 for one, two and three
        // further bytes.
        std::uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cont & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cont & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is given up, so characters behind a broken sequence survive: E2
            // 41 42 becomes ?AB.
            out += '?';
            ++i;
            continue;
        }
        out += FromCodePoint(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

} // namespace kdr
