#pragma once

// Reads a zip archive held in memory and extracts single entries, checking sizes and CRC-32.
// Every offset and size in the archive is outside input: nothing is read outside the bytes given,
// and an entry is either returned exactly as it was stored or refused with an EZipError.

#include "dosdatetime.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kdr {

enum tZipErrorKind {
    zeNotOpen,
    zeIndex,
    zeSizeMismatch,
    zeCrcMismatch,
    zeInflate,
    zeTooLarge,
    zeMethod,
    zeEncrypted,
    zeLocalHeader,
    zeDataBounds,
    zeOverlap,
};

class EZipError : public std::runtime_error {
public:
    // The fixed text of the kind; zlib's own message is added to zeInflate.
    explicit EZipError(tZipErrorKind kind, const std::string& detail = {});
    tZipErrorKind Kind() const { return m_kind; }
    static const char* Text(tZipErrorKind kind);

private:
    tZipErrorKind m_kind;
};

// One central directory file header as stored.
struct TFileIndexEntry {
    std::uint16_t versionMadeBy = 0;
    std::uint16_t versionNeeded = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t modTime = 0;
    std::uint16_t modDate = 0;
    std::uint32_t crc32 = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint16_t diskNumberStart = 0;
    std::uint16_t internalAttributes = 0;
    std::uint32_t externalAttributes = 0;
    std::uint32_t localHeaderOffset = 0;
    // Bytes as stored: code page 437/1252, or UTF-8 when flag bit 11 is set.
    std::string name;
    std::string extra;
    std::string comment;

    tDosDateTime Stamp() const { return {modDate, modTime}; }
};

class tQevZipFile {
public:
    static constexpr std::size_t kDefaultMaxEntrySize = 64u << 20;

    // Entries that would unpack to more than maxEntrySize bytes are refused before anything is allocated.
    explicit tQevZipFile(std::size_t maxEntrySize = kDefaultMaxEntrySize) : m_maxEntrySize(maxEntrySize) {}

    // Reads the directory. The bytes are not copied and must outlive the reader or the next Open/Close.
    // False (and closed) when no sound directory is found; archives spanning disks and zip64 are not read.
    bool Open(std::string_view archive);
    bool Open(std::string&&) = delete;
    void Close();
    bool IsOpen() const { return m_open; }

    int EntryCount() const { return static_cast<int>(m_directory.size()); }
    // Throws std::out_of_range for an index outside 0 .. EntryCount() - 1.
    const TFileIndexEntry& GetEntry(int index) const {
        return m_directory.at(static_cast<std::size_t>(index));
    }
    // The entry's uncompressed bytes; throws EZipError (or std::bad_alloc).
    std::string ExtractFile(int index) const;
    // The first count bytes of the entry (all of a shorter one), inflating no further. The CRC covers
    // the whole entry, so it is not checked: use it to decide whether ExtractFile is worth running.
    std::string ExtractHead(int index, std::size_t count) const;

private:
    bool ReadDirectory(std::size_t endRecord);
    // Marks the entries whose local header and data share bytes with another entry's.
    void MarkOverlaps();
    std::string_view EntryData(const TFileIndexEntry& entry) const;
    // The checks every extraction makes first; the entry's compressed bytes.
    std::string_view CheckedData(int index) const;

    std::size_t m_maxEntrySize;
    std::string_view m_archive;
    bool m_open = false;
    // Bytes in front of the archive that its offsets do not count (a self-extractor's program).
    std::size_t m_prefix = 0;
    std::vector<TFileIndexEntry> m_directory;
    // Entries refused because their records overlap: one stored copy unpacked again and again is
    // how a small archive fills a disk.
    std::vector<bool> m_overlapping;
};

} // namespace kdr
