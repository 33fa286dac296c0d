#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kdr {

// Byte offsets of the 256-byte history file header.
namespace hdr {
constexpr std::size_t kSize = 256;
constexpr std::size_t kMagic = 0;
constexpr std::size_t kVersion = 3;
constexpr std::size_t kCount = 4;
constexpr std::size_t kFirstDate = 8;
constexpr std::size_t kLastDate = 10;
constexpr std::size_t kLottoName = 12;
constexpr std::size_t kFlags = 42;
constexpr std::size_t kBetSize = 43;
constexpr std::size_t kDrawSize = 44;
constexpr std::size_t kBonusCount = 45;
constexpr std::size_t kEntryCount = 46;
constexpr std::size_t kEntries = 47;
constexpr std::size_t kRangeStart = 77;
constexpr std::size_t kBonusPools = 106;
constexpr std::size_t kNotes1 = 124;
constexpr std::size_t kNotes2 = 164;
constexpr std::size_t kBonusName = 204;
constexpr std::size_t kWeights = 243;
constexpr std::size_t kPackedLength = 251;
constexpr std::size_t kReserved = 253;
constexpr std::size_t kMode = 255;

constexpr std::size_t kLottoNameMax = 29;
constexpr std::size_t kNotesMax = 39;
constexpr std::size_t kBonusNameMax = 30;
constexpr int kMaxEntries = 10;
constexpr std::uint8_t kVersionWritten = 2;
} // namespace hdr

// Game flag bits of header byte 42.
namespace flag {
constexpr std::uint8_t kBallsets = 0x01;
constexpr std::uint8_t kAlphaBallsets = 0x02;
constexpr std::uint8_t kLowestZero = 0x10;
constexpr std::uint8_t kAutosortBonus = 0x20;
constexpr std::uint8_t kPowerball = 0x40;
constexpr std::uint8_t kAutosortDrawings = 0x80;
} // namespace flag

using HeaderBytes = std::array<std::uint8_t, hdr::kSize>;

// A little-endian 16-bit field at p.
inline std::uint16_t LoadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline void StoreU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// Typed little-endian access to header fields in place.
class tKdrHeader {
public:
    HeaderBytes bytes{};

    std::uint8_t U8(std::size_t at) const { return bytes[at]; }
    void SetU8(std::size_t at, std::uint8_t v) { bytes[at] = v; }
    std::uint16_t U16(std::size_t at) const { return LoadU16(bytes.data() + at); }
    void SetU16(std::size_t at, std::uint16_t v) { StoreU16(bytes.data() + at, v); }
    std::int16_t I16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
    void SetI16(std::size_t at, std::int16_t v) { SetU16(at, static_cast<std::uint16_t>(v)); }

    // Length-prefixed single-byte string; a damaged length byte is cut to the field.
    std::string ShortString(std::size_t at, std::size_t maxLength) const;
    // Bytes after the new text keep what they held, as a short string assignment leaves them.
    void SetShortString(std::size_t at, std::size_t maxLength, const std::string& text);

    bool HasMagic() const { return bytes[0] == 'K' && bytes[1] == 'D' && bytes[2] == 'R'; }
    // The downloader's test of a received file: magic and format version 2.
    bool IsValidDownload() const { return HasMagic() && bytes[hdr::kVersion] == hdr::kVersionWritten; }

    std::uint16_t Count() const { return U16(hdr::kCount); }
    int DrawSize() const { return bytes[hdr::kDrawSize]; }
    int BonusCount() const { return bytes[hdr::kBonusCount]; }
    int RecordWidth() const { return DrawSize() + BonusCount() + 3; }
    std::uint8_t Flags() const { return bytes[hdr::kFlags]; }
    int EntryCount() const { return bytes[hdr::kEntryCount]; }
    std::uint16_t EntryDate(int i) const { return U16(hdr::kEntries + 3 * static_cast<std::size_t>(i)); }
    int EntryHighest(int i) const { return bytes[hdr::kEntries + 3 * static_cast<std::size_t>(i) + 2]; }
    std::uint8_t BonusPool(int i) const { return bytes[hdr::kBonusPools + static_cast<std::size_t>(i)]; }
};

} // namespace kdr
