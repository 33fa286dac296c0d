#pragma once

#include <string>
#include <vector>

namespace kdr::ziptest {

// Changes every byte of the archive in turn and demands that each changed archive either fails to open,
// or extracts every entry to exactly its original bytes or raises EZipError.
void ExpectNoWrongBytes(const std::string& archive, const std::vector<std::string>& contents);

} // namespace kdr::ziptest
