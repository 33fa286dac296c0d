// Opens any bytes as a zip archive and extracts every entry, whole and its head: nothing may read
// outside the input, every failure must surface as EZipError, and a head that is given must be the
// start of the whole entry. The seeds include directories whose entries share or overlap records.

#include "qevzip.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A small limit keeps executions fast; the refusal path is the same at any limit.
    kdr::tQevZipFile zip(1 << 20);
    if (!zip.Open(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    for (int i = 0; i < zip.EntryCount(); ++i) {
        std::string head, whole;
        bool headRead = false, wholeRead = false;
        try {
            head = zip.ExtractHead(i, 256);
            headRead = true;
        } catch (const kdr::EZipError&) {
        }
        try {
            whole = zip.ExtractFile(i);
            wholeRead = true;
        } catch (const kdr::EZipError&) {
        }
        if (headRead && wholeRead && whole.compare(0, head.size(), head) != 0) std::abort();
    }
    return 0;
}
