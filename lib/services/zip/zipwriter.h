#pragma once

// Builds a zip archive in memory, entry by entry, for publishing sets of history files.

#include "dosdatetime.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kdr {

enum tZipMethod : std::uint16_t { zmStored = 0, zmDeflated = 8 };

class tZipWriter {
public:
    // Names are stored as given (Windows-1252 bytes, '/' between folders). Throws std::length_error when
    // the archive would need zip64 (over 65 535 entries or 4 GiB) or a name is longer than 65 535 bytes.
    void Add(std::string_view name, std::string_view data, tDosDateTime stamp,
             tZipMethod method = zmDeflated);
    // At most 65 535 bytes; throws std::length_error otherwise.
    void SetComment(std::string_view comment);
    std::size_t EntryCount() const { return m_count; }
    // The complete archive; more entries may still be added afterwards.
    std::string Bytes() const;

private:
    std::string m_entries;
    std::string m_directory;
    std::string m_comment;
    std::size_t m_count = 0;
};

} // namespace kdr
