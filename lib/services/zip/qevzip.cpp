/*
 * Reads zip archives held in memory. Open searches backwards for an end record whose directory
 * reads without fault; ReadDirectory then stores the entries and the prefix that shifts their
 * offsets, and MarkOverlaps notes entries that share bytes. ExtractFile and ExtractHead go through
 * CheckedData, which refuses unsuitable entries before anything is allocated, and EntryData, which
 * finds the packed bytes; deflated data then passes through Inflate. Failures to open give false,
 * failures to extract throw EZipError.
 */
#include "qevzip.h"

#include "zipformat.h"

#include <algorithm>
#include <new>
#include <zlib.h>

namespace kdr {

using namespace zipformat;

namespace {

// True when count bytes from pos lie inside a buffer of size bytes, without overflow.
bool Fits(std::size_t size, std::size_t pos, std::size_t count) {
    // The sum pos + count could wrap round, but size - pos cannot once pos <= size holds. For size
    // 100, pos 90 and count 20 the test is 20 <= 10, so false.
    return pos <= size && count <= size - pos;
}

// Inflates into exactly size bytes; with whole set, the data must end there, else it must merely
// reach that far.
std::string Inflate(std::string_view packed, std::size_t size, bool whole = true) {
    // Allocates the full size at once, so the caller must have limited it; CheckedData does that
    // through m_maxEntrySize.
    std::string result(size, '\0');
    z_stream stream{};
    // Negative window bits select raw deflate data, as zip entries hold it, without zlib's header
    // and checksum.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
    // zlib's interface is not const-correct; it never writes to its input.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(result.data());
    stream.avail_out = static_cast<uInt>(size);
    // Z_FINISH expects the stream to end within the output buffer. For a head, running out of
    // output space is the normal end, and Z_SYNC_FLUSH fills the buffer as far as the input
    // allows.
    const int status = inflate(&stream, whole ? Z_FINISH : Z_SYNC_FLUSH);
    // Copied before inflateEnd releases the stream's state.
    const std::string message = stream.msg ? stream.msg : "";
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    switch (status) {
    case Z_STREAM_END:
        if (produced == size) return result;
        break;
    case Z_OK:
    case Z_BUF_ERROR:
        // The output filled up before the stream's end. That is right for a head of 100 bytes from
        // a longer entry, but with whole set it means the entry holds more than the stated size.
        if (!whole && produced == size) return result;
        break;
    case Z_DATA_ERROR:
        throw EZipError(zeInflate, message);
    case Z_MEM_ERROR:
        throw std::bad_alloc();
    default:
        break;
    }
    // Truncated data, or more output than the directory states.
    throw EZipError(zeSizeMismatch);
}

} // namespace

EZipError::EZipError(tZipErrorKind kind, const std::string& detail)
    : std::runtime_error(detail.empty() ? std::string(Text(kind)) : Text(kind) + (": " + detail)),
      m_kind(kind) {}

const char* EZipError::Text(tZipErrorKind kind) {
    switch (kind) {
    case zeNotOpen:
        return "ExtractFile: ZipFile Not Open";
    case zeIndex:
        return "ExtractFile: Index out of bounds";
    case zeSizeMismatch:
        return "Decompression Bytes Read does not match header";
    case zeCrcMismatch:
        return "Decompressed CRC does not match.";
    case zeInflate:
        return "Decompression error";
    case zeTooLarge:
        return "ExtractFile: Entry too large";
    case zeMethod:
        return "ExtractFile: Unsupported compression method";
    case zeEncrypted:
        return "ExtractFile: Entry is encrypted";
    case zeLocalHeader:
        return "ExtractFile: Local header not found";
    case zeDataBounds:
        return "ExtractFile: Entry data beyond the archive";
    case zeOverlap:
        return "ExtractFile: Entry shares its data with another entry";
    }
    return "ExtractFile: Unknown error";
}

// Drops the previous archive first, so after a failure the object is closed and does not keep the
// old one. ReadDirectory stores nothing until a candidate has passed, which lets the search simply
// go on.
bool tQevZipFile::Open(std::string_view archive) {
    Close();
    m_archive = archive;
    if (archive.size() >= kEndRecordSize) {
        // The end record sits at the very end unless a comment (at most 64 KiB) follows it. A comment may
        // hold the signature too, so candidates from the back are tried until a directory reads: first
        // those whose comment reaches the end exactly, then those followed by stray bytes.
        const std::size_t last = archive.size() - kEndRecordSize;
        const std::size_t first = last > kMaxCommentLength ? last - kMaxCommentLength : 0;
        // The inner loop runs from last down to first, both included; comparing before the
        // decrement lets it end at position 0 although pos is unsigned.
        for (const bool exactEnd : {true, false})
            for (std::size_t pos = last + 1; pos-- > first;)
                if (Get32(archive.data() + pos) == kEndSignature &&
                    (pos + kEndRecordSize + Get16(archive.data() + pos + 20) == archive.size()) == exactEnd &&
                    ReadDirectory(pos)) {
                    m_open = true;
                    return true;
                }
    }
    Close();
    return false;
}

// Reads the directory that belongs to the end record at this position. False means that the
// candidate does not fit, and the members are then unchanged.
bool tQevZipFile::ReadDirectory(std::size_t endRecord) {
    const char* end = m_archive.data() + endRecord;
    const std::uint16_t disk = Get16(end + 4);
    const std::uint16_t directoryDisk = Get16(end + 6);
    const std::uint16_t countOnDisk = Get16(end + 8);
    const std::uint16_t count = Get16(end + 10);
    const std::uint32_t directorySize = Get32(end + 12);
    const std::uint32_t directoryOffset = Get32(end + 16);
    const std::uint16_t commentLength = Get16(end + 20);
    // Archives split over several disks are refused. The directory must fit before the end record,
    // or the subtraction below would wrap, and must have room for count headers, so a false count
    // is caught before the vector is allocated.
    if (disk != 0 || directoryDisk != 0 || countOnDisk != count ||
        !Fits(m_archive.size(), endRecord + kEndRecordSize, commentLength) || directorySize > endRecord ||
        std::size_t{count} * kCentralHeaderSize > directorySize)
        return false;
    // The directory ends where the end record starts; whatever lies before the stated offset is a prefix.
    const std::size_t directoryStart = endRecord - directorySize;
    // A larger offset would make the prefix negative. With the end record at 1000, a size of 200
    // and an offset of 700, the directory starts at 800 and the prefix is 100.
    if (directoryOffset > directoryStart) return false;

    std::vector<TFileIndexEntry> directory(count);
    std::size_t pos = directoryStart;
    for (TFileIndexEntry& entry : directory) {
        // The bound is the end record, not the archive's end, so a header cannot run into it.
        if (!Fits(endRecord, pos, kCentralHeaderSize)) return false;
        const char* p = m_archive.data() + pos;
        if (Get32(p) != kCentralSignature) return false;
        entry.versionMadeBy = Get16(p + 4);
        entry.versionNeeded = Get16(p + 6);
        entry.flags = Get16(p + 8);
        entry.method = Get16(p + 10);
        entry.modTime = Get16(p + 12);
        entry.modDate = Get16(p + 14);
        entry.crc32 = Get32(p + 16);
        entry.compressedSize = Get32(p + 20);
        entry.uncompressedSize = Get32(p + 24);
        const std::size_t nameLength = Get16(p + 28);
        const std::size_t extraLength = Get16(p + 30);
        const std::size_t commentLen = Get16(p + 32);
        entry.diskNumberStart = Get16(p + 34);
        entry.internalAttributes = Get16(p + 36);
        entry.externalAttributes = Get32(p + 38);
        entry.localHeaderOffset = Get32(p + 42);
        pos += kCentralHeaderSize;
        if (!Fits(endRecord, pos, nameLength + extraLength + commentLen)) return false;
        entry.name.assign(m_archive.data() + pos, nameLength);
        entry.extra.assign(m_archive.data() + pos + nameLength, extraLength);
        entry.comment.assign(m_archive.data() + pos + nameLength + extraLength, commentLen);
        pos += nameLength + extraLength + commentLen;
    }
    // The entries must fill the directory exactly; bytes left over show a wrong count or a false
    // candidate.
    if (pos != endRecord) return false;
    m_directory = std::move(directory);
    m_prefix = directoryStart - directoryOffset;
    // Needs the directory and prefix just stored.
    MarkOverlaps();
    return true;
}

// Compares the byte ranges of the entries, each from its local header to the end of its packed
// data. Shared ranges would let a small archive unpack the same bytes many times over.
void tQevZipFile::MarkOverlaps() {
    struct tSpan {
        std::size_t start, end, entry;
    };
    std::vector<tSpan> spans;
    spans.reserve(m_directory.size());
    for (std::size_t i = 0; i < m_directory.size(); ++i) {
        const std::size_t local = m_prefix + m_directory[i].localHeaderOffset;
        // If the local header does not fit in the archive, the range is the bare header size;
        // EntryData refuses such an entry anyway.
        std::size_t end = local + kLocalHeaderSize;
        if (Fits(m_archive.size(), local, kLocalHeaderSize)) {
            const char* p = m_archive.data() + local;
            end += std::size_t{Get16(p + 26)} + Get16(p + 28) + m_directory[i].compressedSize;
        }
        spans.push_back({local, end, i});
    }
    // Sorted by start, an entry can be tested against all earlier ones by comparing it with their
    // furthest end alone.
    std::sort(spans.begin(), spans.end(), [](const tSpan& a, const tSpan& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    // Every entry that meets another is marked: the later one when it starts inside the reach of
    // those before it, and the one reaching furthest, which it meets.
    m_overlapping.assign(m_directory.size(), false);
    // For ranges 0-100, 50-60, 70-80 and 100-120 the first three are marked: the second and third
    // start before 100, the reach of the first. The fourth starts right at 100 and is free,
    // because the end is exclusive.
    std::size_t reach = 0, reacher = 0;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        if (k > 0 && spans[k].start < reach) {
            m_overlapping[spans[k].entry] = true;
            m_overlapping[reacher] = true;
        }
        if (k == 0 || spans[k].end > reach) {
            reach = spans[k].end;
            reacher = spans[k].entry;
        }
    }
}

void tQevZipFile::Close() {
    m_archive = {};
    m_open = false;
    m_prefix = 0;
    m_directory.clear();
    m_overlapping.clear();
}

// Returns a view into the archive's bytes, not a copy, so it must not be used after they are gone.
std::string_view tQevZipFile::EntryData(const TFileIndexEntry& entry) const {
    const std::size_t local = m_prefix + entry.localHeaderOffset;
    if (!Fits(m_archive.size(), local, kLocalHeaderSize) ||
        Get32(m_archive.data() + local) != kLocalSignature)
        throw EZipError(zeLocalHeader);
    // Only the local header's name and extra lengths are used: its sizes and CRC may stand in a data
    // descriptor after the data, while the directory always carries them.
    const char* p = m_archive.data() + local;
    // The local name and extra field may differ in length from the directory's, so the start of
    // the data has to be computed from the local header.
    const std::size_t data = local + kLocalHeaderSize + Get16(p + 26) + Get16(p + 28);
    if (!Fits(m_archive.size(), data, entry.compressedSize)) throw EZipError(zeDataBounds);
    return m_archive.substr(data, entry.compressedSize);
}

// The shared gate of both extraction methods. The open and index tests come first because the
// later ones read m_directory and m_overlapping at that index.
std::string_view tQevZipFile::CheckedData(int index) const {
    if (!m_open) throw EZipError(zeNotOpen);
    if (index < 0 || index >= EntryCount()) throw EZipError(zeIndex);
    const auto at = static_cast<std::size_t>(index);
    const TFileIndexEntry& entry = m_directory[at];
    if (entry.flags & kFlagEncrypted) throw EZipError(zeEncrypted);
    if (entry.method != kMethodStored && entry.method != kMethodDeflated) throw EZipError(zeMethod);
    // The stated size decides how much Inflate allocates, so it is limited here.
    if (entry.uncompressedSize > m_maxEntrySize) throw EZipError(zeTooLarge);
    // Stored data is returned as it stands, so its two sizes must agree; for deflated data Inflate
    // makes the check.
    if (entry.method == kMethodStored && entry.compressedSize != entry.uncompressedSize)
        throw EZipError(zeSizeMismatch);
    if (m_overlapping[at]) throw EZipError(zeOverlap);
    return EntryData(entry);
}

// Gives the first count bytes, or the whole entry if it is shorter, without unpacking the rest.
// The CRC is compared in ExtractFile alone, since it covers the complete content.
std::string tQevZipFile::ExtractHead(int index, std::size_t count) const {
    const std::string_view packed = CheckedData(index);
    const TFileIndexEntry& entry = m_directory[static_cast<std::size_t>(index)];
    const std::size_t size = std::min<std::size_t>(count, entry.uncompressedSize);
    if (entry.method == kMethodStored) return std::string(packed.substr(0, size));
    // For an entry of 300 bytes, a count of 100 inflates 100 and ignores what follows; a count of
    // 500 is cut to 300, and the stream must then end there.
    return Inflate(packed, size, size == entry.uncompressedSize);
}

std::string tQevZipFile::ExtractFile(int index) const {
    const std::string_view packed = CheckedData(index);
    const TFileIndexEntry& entry = m_directory[static_cast<std::size_t>(index)];
    std::string result =
        entry.method == kMethodStored ? std::string(packed) : Inflate(packed, entry.uncompressedSize);
    // The CRC is that of the unpacked content, so it also covers stored entries, which have no
    // other check on their bytes.
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(result.data()), static_cast<uInt>(result.size()));
    if (crc != entry.crc32) throw EZipError(zeCrcMismatch);
    return result;
}

} // namespace kdr
