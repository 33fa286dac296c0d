#pragma once

#include <string>
#include <string_view>

namespace kdr {

// Texts are stored as Windows-1252 bytes and become UTF-8 where they meet the user.
std::string Cp1252ToUtf8(const std::string& text);
void AppendCp1252AsUtf8(std::string& out, std::string_view text);
// The code point of one Windows-1252 byte; all of them lie in the Basic Multilingual Plane.
char16_t Cp1252CodePoint(unsigned char byte);
// One code point (at most U+10FFFF) appended as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
// Characters Windows-1252 cannot hold become '?'; malformed UTF-8 bytes too.
std::string Utf8ToCp1252(const std::string& text);

} // namespace kdr
