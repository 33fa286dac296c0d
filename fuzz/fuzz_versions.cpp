// Reads any bytes as a versions file and as a vendor message file: announced lengths must never be
// trusted, nothing may be read outside the input, and whatever decodes must encode back to the same.

#include "vendorsettings.h"
#include "versionsformat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void ReadEntries(const std::string& block) {
    for (const std::string key : {"kdredit", "kdrhttp", "news"}) {
        const int position = kdr::FindEntry(block, key);
        // A position found names the key's entry, right after the header or the previous entry.
        const auto at = static_cast<std::size_t>(position);
        Require(position == -1 || (position > 0 && block.compare(at, key.size() + 1, key + '=') == 0 &&
                                   (block[at - 1] == ';' || block[at - 1] == ']')));
        for (int field = 1; field <= 6; ++field)
            kdr::EntryField(block, position, field);
    }
    kdr::BlockFolder(block);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const kdr::tVendorSettings vendor;

    const kdr::tDecodedVersions decoded = kdr::DecodeVersionsFile(input, vendor.versionsMask);
    if (decoded.fault == kdr::tVersionsFault::vfNone) {
        Require(decoded.content.size() <= kdr::kMaxVersionsContent);
        const kdr::tVersionsBlocks blocks = kdr::SplitBlocks(decoded.content);
        for (const std::string& block : blocks.block)
            ReadEntries(block);
        const std::string again = kdr::EncodeVersionsFile(decoded.content, vendor.versionsMask);
        Require(kdr::DecodeVersionsFile(again, vendor.versionsMask).content == decoded.content);
    }
    ReadEntries(std::string(input));

    std::string text;
    if (kdr::UnpackMessage(input, vendor.messageKeySeed, text)) {
        Require(text.size() <= kdr::kMaxMessageText);
        std::string back;
        Require(
            kdr::UnpackMessage(kdr::PackMessage(text, vendor.messageKeySeed), vendor.messageKeySeed, back));
        Require(back == text);
    }
    return 0;
}
