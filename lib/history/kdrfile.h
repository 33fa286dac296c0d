#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kdr {

// The largest file a history can be: header, 65 535 bytes of packed data and the trailer.
constexpr std::size_t kLargestHistoryFile = 256 + 65535 + 232;

struct tHistoryFileBytes {
    std::vector<std::uint8_t> bytes; // at most kLargestHistoryFile
    bool longer = false;             // the file goes on past kLargestHistoryFile
};

// Empty for a regular file; else why it cannot be read as one ("cannot open the file", "is a
// folder", "is not a regular file"), with the system's error number in code.
std::string FileKindProblem(const std::string& path, int& code);

// Reads the start of a history file. Only regular files are read (a FIFO would block, a folder
// cannot be read), and never more than any history can hold. On failure the reason is a short
// phrase as FileKindProblem gives it.
bool ReadHistoryFile(const std::string& path, tHistoryFileBytes& file, std::string& reason, int& code);

} // namespace kdr
