/*
 * Holds the signatures, fixed sizes and codes of zip records, and moves 16- and 32-bit numbers
 * between bytes and integers one byte at a time. Neither the host's byte order nor the alignment
 * of the pointer matters.
 */
#pragma once

// Record layouts shared by the zip reader and writer; every number is little-endian in the file.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kdr::zipformat {

constexpr std::uint32_t kLocalSignature = 0x04034B50;
constexpr std::uint32_t kCentralSignature = 0x02014B50;
constexpr std::uint32_t kEndSignature = 0x06054B50;

constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kMaxCommentLength = 0xFFFF;

constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;

inline std::uint16_t Get16(const char* p) {
    // Plain char may be signed: a byte such as 0x80 would then spread its sign over the high byte.
    // Bytes 34 12 give 0x1234.
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

inline std::uint32_t Get32(const char* p) {
    // Widened before the shift, so that a high half of 0x8000 or more does not run into the sign
    // bit of an int.
    return Get16(p) | static_cast<std::uint32_t>(Get16(p + 2)) << 16;
}

inline void Put16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

inline void Put32(std::string& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

} // namespace kdr::zipformat
