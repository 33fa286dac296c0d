#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kdr {

// Writes the whole file through a temporary file in the same folder that replaces the target
// only once every byte is written and flushed to disk, so a crash or a full disk never leaves
// a half-written file behind. On failure the target is untouched and error says why.
bool WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size,
                         std::string& error);

} // namespace kdr
