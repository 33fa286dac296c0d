/*
 * Builds the archive as two growing strings, one of local headers with their data and one of
 * directory entries, which Bytes joins and closes with the end record. Add extends both together,
 * so each directory entry has its local header. Sizes are checked against the 32-bit and 16-bit
 * fields before either string is touched, which leaves the archive as it was when an entry is
 * refused for its size.
 */
#include "zipwriter.h"

#include "zipformat.h"

#include <limits>
#include <new>
#include <stdexcept>
#include <zlib.h>

namespace kdr {

using namespace zipformat;

namespace {

constexpr std::size_t kMax32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kMax16 = std::numeric_limits<std::uint16_t>::max();
// Host MS-DOS, format version 2.0: the lowest that knows deflate.
constexpr std::uint16_t kVersion = 20;
constexpr std::uint16_t kStoredVersion = 10;

std::string Deflate(std::string_view data) {
    z_stream stream{};
    // Negative window bits ask for raw deflate data without zlib's own header and checksum; the
    // zip headers carry the CRC instead.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    // Asked after deflateInit2, because the bound depends on the settings of the stream.
    std::string packed(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    // zlib's interface is not const-correct; it never writes to its input.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    const int status = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    // Ahead of the status check, so that the throw below does not leave zlib's state allocated.
    deflateEnd(&stream);
    // deflateBound guarantees room for one Z_FINISH call.
    if (status != Z_STREAM_END) throw std::logic_error("tZipWriter: deflate did not finish");
    return packed;
}

// The fields that the local header and the directory entry share, from "version needed" to the name length.
void PutCommonFields(std::string& out, tZipMethod method, tDosDateTime stamp, std::uint32_t crc,
                     std::size_t packedSize, std::size_t size, std::size_t nameLength) {
    Put16(out, method == zmStored ? kStoredVersion : kVersion);
    Put16(out, 0); // flags
    Put16(out, method);
    Put16(out, stamp.time);
    Put16(out, stamp.date);
    Put32(out, crc);
    Put32(out, static_cast<std::uint32_t>(packedSize));
    Put32(out, static_cast<std::uint32_t>(size));
    Put16(out, static_cast<std::uint16_t>(nameLength));
}

} // namespace

void tZipWriter::Add(std::string_view name, std::string_view data, tDosDateTime stamp, tZipMethod method) {
    // The count is tested before the new entry is added: with 65 534 entries one more is taken,
    // with 65 535 none.
    if (m_count >= kMax16 || name.size() > kMax16 || data.size() > kMax32)
        throw std::length_error("tZipWriter: entry needs zip64");
    const std::string packed = method == zmStored ? std::string(data) : Deflate(data);
    const std::size_t offset = m_entries.size();
    // Known only after packing. A 5-byte name with 10 stored bytes takes 30 + 5 + 10 = 45 bytes
    // here and 46 + 5 = 51 in the directory; keeping the sum of both strings within 32 bits also
    // keeps the offset and the packed size within their fields.
    const std::size_t entryEnd = offset + kLocalHeaderSize + name.size() + packed.size();
    if (entryEnd + m_directory.size() + kCentralHeaderSize + name.size() > kMax32)
        throw std::length_error("tZipWriter: archive needs zip64");
    // Taken over the unpacked data, whatever the method, since a reader checks it after inflating.
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));

    Put32(m_entries, kLocalSignature);
    PutCommonFields(m_entries, method, stamp, crc, packed.size(), data.size(), name.size());
    Put16(m_entries, 0); // extra length
    m_entries.append(name);
    m_entries.append(packed);

    Put32(m_directory, kCentralSignature);
    Put16(m_directory, kVersion); // made by
    PutCommonFields(m_directory, method, stamp, crc, packed.size(), data.size(), name.size());
    Put16(m_directory, 0); // extra length
    Put16(m_directory, 0); // comment length
    Put16(m_directory, 0); // disk number
    Put16(m_directory, 0); // internal attributes
    Put32(m_directory, 0); // external attributes
    // Counted from the start of m_entries, which holds for the whole archive because Bytes puts
    // that string first.
    Put32(m_directory, static_cast<std::uint32_t>(offset));
    m_directory.append(name);
    ++m_count;
}

void tZipWriter::SetComment(std::string_view comment) {
    if (comment.size() > kMaxCommentLength) throw std::length_error("tZipWriter: comment too long");
    m_comment = comment;
}

std::string tZipWriter::Bytes() const {
    // Works on a copy, so the end record never gets into the strings that a later Add extends.
    std::string archive = m_entries + m_directory;
    Put32(archive, kEndSignature);
    Put16(archive, 0); // this disk
    Put16(archive, 0); // disk of the directory
    // Entries on this disk, then entries in all: the same number for an archive on one disk.
    Put16(archive, static_cast<std::uint16_t>(m_count));
    Put16(archive, static_cast<std::uint16_t>(m_count));
    Put32(archive, static_cast<std::uint32_t>(m_directory.size()));
    // The directory starts where the entries end. With the single entry of 45 and 51 bytes, the
    // directory's size is 51 and its offset 45.
    Put32(archive, static_cast<std::uint32_t>(m_entries.size()));
    Put16(archive, static_cast<std::uint16_t>(m_comment.size()));
    archive.append(m_comment);
    return archive;
}

} // namespace kdr
