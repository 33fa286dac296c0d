#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace kdr {

// Writes the whole file through a temporary file in the same folder that replaces the target
// only once every byte is written and flushed to disk, so a crash or a full disk never leaves
// a half-written file behind. On failure the target is untouched and error says why.
bool WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size,
                         std::string& error);

// Moves a file over another, replacing it in one step.
bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to);
// Makes the renames in the folder durable.
void SyncFolder(const std::filesystem::path& folder);
// Waits until the file's bytes are on the disk.
bool FlushFile(const std::filesystem::path& path);
// Waits until every file written on the file system that holds the path is on the disk; one call
// serves a whole batch of files. False where the system cannot do that.
bool SyncFileSystemOf(const std::filesystem::path& path);

} // namespace kdr
