/*
 * Loads a history file into memory in one bounded read, after the path has been found to name a
 * regular file. Both functions report failure as a short phrase plus an error number.
 */
#include "kdrfile.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace kdr {

std::string FileKindProblem(const std::string& path, int& code) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A missing file may come back as a status rather than an error, hence the ENOENT fallback.
    if (error || !std::filesystem::exists(status)) {
        code = error ? error.value() : ENOENT;
        return "cannot open the file";
    }
    if (std::filesystem::is_directory(status)) {
        code = EISDIR;
        return "is a folder";
    }
    if (!std::filesystem::is_regular_file(status)) {
        code = EINVAL;
        return "is not a regular file";
    }
    code = 0;
    return {};
}

bool ReadHistoryFile(const std::string& path, tHistoryFileBytes& file, std::string& reason, int& code) {
    file = {};
    reason = FileKindProblem(path, code);
    if (!reason.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "cannot open the file";
        code = errno;
        return false;
    }
    // One byte past the largest history tells a longer file without reading it.
    file.bytes.resize(kLargestHistoryFile + 1);
    in.read(reinterpret_cast<char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    file.bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A file shorter than the request sets the end and fail bits, which is the normal case, so
    // only bad() counts as a failure.
    if (in.bad()) {
        reason = "cannot read the file";
        code = EIO;
        return false;
    }
    // Tested before the trim, which removes the extra byte that proves it.
    file.longer = file.bytes.size() > kLargestHistoryFile;
    if (file.longer) file.bytes.resize(kLargestHistoryFile);
    return true;
}

} // namespace kdr
