// Opens any bytes as a zip archive and extracts every entry: nothing may read outside the input,
// and every failure must surface as EZipError.

#include "qevzip.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A small limit keeps executions fast; the refusal path is the same at any limit.
    kdr::tQevZipFile zip(1 << 20);
    if (!zip.Open(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    for (int i = 0; i < zip.EntryCount(); ++i)
        try {
            zip.ExtractFile(i);
        } catch (const kdr::EZipError&) {
        }
    return 0;
}
