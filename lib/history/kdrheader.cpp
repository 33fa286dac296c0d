/*
 * Reads and writes header strings stored as a length byte followed by the characters.
 */
#include "kdrheader.h"

#include <algorithm>

namespace kdr {

std::string tKdrHeader::ShortString(std::size_t at, std::size_t maxLength) const {
    const std::size_t length = std::min<std::size_t>(bytes[at], maxLength);
    return std::string(reinterpret_cast<const char*>(bytes.data() + at + 1), length);
}

void tKdrHeader::SetShortString(std::size_t at, std::size_t maxLength, const std::string& text) {
    // With a maximum of 29, a 35-character text stores the length 29 and its first 29 characters.
    const std::size_t length = std::min(text.size(), maxLength);
    bytes[at] = static_cast<std::uint8_t>(length);
    std::copy_n(text.begin(), length, bytes.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

} // namespace kdr
