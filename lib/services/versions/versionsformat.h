#pragma once

// The byte formats the vendor's site publishes and the programs read: the versions file (signature
// "#ZVV", eight hex digits, content plain or as a zlib stream) with its four blocks, and vendor message
// files (scrambled; the text's length at offset 4, its zlib stream from offset 47). Everything here reads
// outside input: announced lengths are capped before anything is allocated for them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kdr {

constexpr std::size_t kVersionsHeaderSize = 12;
// A versions file is a few kilobytes; a message a formatted document.
constexpr std::size_t kMaxVersionsContent = 1u << 20;
constexpr std::size_t kMaxMessageText = 16u << 20;

enum class tVersionsFault { vfNone, vfNoData, vfSignature, vfDecompress };

struct tDecodedVersions {
    tVersionsFault fault = tVersionsFault::vfNoData;
    // The first 12 bytes as read (fewer when the data is shorter).
    std::string header;
    std::string content;
    bool compressed = false;
};

tDecodedVersions DecodeVersionsFile(std::string_view data, std::uint32_t mask);
// Compressed unless asked otherwise or the masked length would read as "00000000" (plain content).
std::string EncodeVersionsFile(std::string_view content, std::uint32_t mask, bool compress = true);

// The four blocks: a header line beginning with "[" and the data lines up to the next such line, empty
// lines skipped; data lines of blocks 1, 3 and 4 each followed by ";", those of block 2 joined directly.
struct tVersionsBlocks {
    std::array<std::string, 4> block;
    // Blocks 1, 3 and 4 each begin with "[".
    bool Loaded() const;
};
tVersionsBlocks SplitBlocks(std::string_view content);

// ---- Entries of a block ("[tag=folder]name=field1,field2,...;name=...;")
// Position of the first "key=" (key lower-cased) that starts an entry, -1 when none does.
int FindEntry(const std::string& block, const std::string& key);
// The n-th comma-separated field (from 1) after the entry's "=", up to its ";"; empty when missing.
std::string EntryField(const std::string& block, int position, int n);
// The entry's text after "=", up to its ";".
std::string EntryValue(const std::string& block, int position);
// The folder named in the block's header "[tag=folder]"; empty when none is named.
std::string BlockFolder(const std::string& block);

// ---- Vendor message files
constexpr std::size_t kMessageLengthOffset = 4;
constexpr std::size_t kMessageDataOffset = 47;
// The 50 scrambling bytes drawn from the run time's generator after seeding it.
std::string MessageKey(std::uint32_t seed);
// False for data too short, an announced length above kMaxMessageText, or a stream that does not inflate
// to exactly the announced length.
bool UnpackMessage(std::string_view data, std::uint32_t seed, std::string& text);
std::string PackMessage(std::string_view text, std::uint32_t seed);

// Inflates a whole zlib stream that must give exactly `expected` bytes (at most `limit`).
bool InflateExact(std::string_view stream, std::size_t expected, std::size_t limit, std::string& out);
std::string DeflateText(std::string_view text);

} // namespace kdr
