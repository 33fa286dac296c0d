#include "versionsformat.h"

#include "qevutils.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <stdexcept>
#include <zlib.h>

namespace kdr {

namespace {

constexpr std::string_view kSignature = "#ZVV";
constexpr std::string_view kMessageMagic = "#ZVM";
constexpr int kMessageKeyLength = 50;

std::uint32_t ReadLe32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

void AppendLe32(std::string& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

// The entry's text from its "=" up to its ";" (or the block's end).
std::string_view EntryText(const std::string& block, int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= block.size()) return {};
    const std::size_t equals = block.find('=', static_cast<std::size_t>(position));
    if (equals == std::string::npos) return {};
    const std::size_t end = block.find(';', equals);
    return std::string_view(block).substr(equals + 1, end == std::string::npos ? end : end - equals - 1);
}

} // namespace

tDecodedVersions DecodeVersionsFile(std::string_view data, std::uint32_t mask) {
    tDecodedVersions result;
    if (data.empty()) return result;
    result.header = std::string(data.substr(0, kVersionsHeaderSize));
    if (!data.starts_with(kSignature)) {
        result.fault = tVersionsFault::vfSignature;
        return result;
    }
    const std::uint32_t digits = HexToCard(std::string(data.substr(kSignature.size(), 8)), 8);
    const std::string_view rest = data.substr(std::min(data.size(), kVersionsHeaderSize));
    result.fault = tVersionsFault::vfDecompress;
    if (digits == 0) {
        if (rest.size() > kMaxVersionsContent) return result;
        result.content = std::string(rest);
    } else {
        result.compressed = true;
        const std::uint32_t expected = digits ^ mask;
        if (!InflateExact(rest, expected, kMaxVersionsContent, result.content)) return result;
    }
    result.fault = tVersionsFault::vfNone;
    return result;
}

std::string EncodeVersionsFile(std::string_view content, std::uint32_t mask, bool compress) {
    if (content.size() > UINT32_MAX) throw std::length_error("versions content too long");
    const std::uint32_t digits = static_cast<std::uint32_t>(content.size()) ^ mask;
    compress = compress && digits != 0;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", compress ? digits : 0u);
    std::string file(kSignature);
    file += hex;
    file += compress ? DeflateText(content) : std::string(content);
    return file;
}

bool tVersionsBlocks::Loaded() const {
    return block[0].starts_with('[') && block[2].starts_with('[') && block[3].starts_with('[');
}

tVersionsBlocks SplitBlocks(std::string_view content) {
    tVersionsBlocks blocks;
    int current = -1;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) continue;
        // The first line opens block 1 whatever it holds; Loaded() tells whether it was a header.
        if (current < 0 || line.starts_with('[')) {
            if (++current == 4) break;
            blocks.block[static_cast<std::size_t>(current)] = std::string(line);
            continue;
        }
        std::string& block = blocks.block[static_cast<std::size_t>(current)];
        block += line;
        if (current != 1) block += ';';
    }
    return blocks;
}

int FindEntry(const std::string& block, const std::string& key) {
    if (key.empty()) return -1;
    const std::string wanted = LowerCase(key) + '=';
    const std::size_t headerEnd = block.find(']');
    for (std::size_t at = block.find(wanted); at != std::string::npos; at = block.find(wanted, at + 1)) {
        // Only a name that starts an entry counts; the same text inside another entry is no match.
        const bool startsEntry = at > 0 && (block[at - 1] == ';' || at - 1 == headerEnd);
        if (startsEntry) return at > static_cast<std::size_t>(INT_MAX) ? -1 : static_cast<int>(at);
    }
    return -1;
}

std::string EntryValue(const std::string& block, int position) {
    return std::string(EntryText(block, position));
}

std::string EntryField(const std::string& block, int position, int n) {
    std::string_view value = EntryText(block, position);
    for (int i = 1; i < n; ++i) {
        const std::size_t comma = value.find(',');
        if (comma == std::string_view::npos) return {};
        value.remove_prefix(comma + 1);
    }
    return std::string(value.substr(0, value.find(',')));
}

std::string BlockFolder(const std::string& block) {
    const std::size_t close = block.find(']');
    const std::string header = block.substr(0, close);
    const std::size_t equals = header.find('=');
    return equals == std::string::npos ? std::string() : header.substr(equals + 1);
}

std::string MessageKey(std::uint32_t seed) {
    RunTimeRandom random(seed);
    std::string key;
    for (int i = 0; i < kMessageKeyLength; ++i)
        key += static_cast<char>(random.Next(256));
    return key;
}

bool UnpackMessage(std::string_view data, std::uint32_t seed, std::string& text) {
    text.clear();
    if (data.size() < kMessageDataOffset) return false;
    std::string bytes(data);
    SubtractKey(MessageKey(seed), reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    const std::uint32_t length = ReadLe32(bytes, kMessageLengthOffset);
    return InflateExact(std::string_view(bytes).substr(kMessageDataOffset), length, kMaxMessageText, text);
}

std::string PackMessage(std::string_view text, std::uint32_t seed) {
    if (text.size() > kMaxMessageText) throw std::length_error("message text too long");
    std::string bytes(kMessageMagic);
    AppendLe32(bytes, static_cast<std::uint32_t>(text.size()));
    bytes.resize(kMessageDataOffset, '\0');
    bytes += DeflateText(text);
    AddKey(MessageKey(seed), reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    return bytes;
}

bool InflateExact(std::string_view stream, std::size_t expected, std::size_t limit, std::string& out) {
    out.clear();
    if (expected > limit) return false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    // One byte of room beyond the expected length tells a longer stream from an exact one. The buffer
    // grows with what actually arrives, so a false length costs nothing up front.
    const std::size_t room = expected + 1;
    std::string buffer(std::min(room, std::max<std::size_t>(64 * 1024, stream.size() * 4)), '\0');
    std::size_t inOffset = 0;
    std::size_t produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (z.avail_in == 0 && inOffset < stream.size()) {
            const std::size_t piece = std::min<std::size_t>(stream.size() - inOffset, UINT_MAX);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data() + inOffset));
            z.avail_in = static_cast<uInt>(piece);
            inOffset += piece;
        }
        if (produced == buffer.size() && buffer.size() < room)
            buffer.resize(std::min(room, buffer.size() * 2));
        z.next_out = reinterpret_cast<Bytef*>(buffer.data() + produced);
        z.avail_out = static_cast<uInt>(std::min<std::size_t>(buffer.size() - produced, UINT_MAX));
        status = inflate(&z, Z_NO_FLUSH);
        produced = static_cast<std::size_t>(reinterpret_cast<char*>(z.next_out) - buffer.data());
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END || produced != expected) return false;
    buffer.resize(expected);
    out = std::move(buffer);
    return true;
}

std::string DeflateText(std::string_view text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress");
    out.resize(size);
    return out;
}

} // namespace kdr
