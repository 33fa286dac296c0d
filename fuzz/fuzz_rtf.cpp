// Reads any bytes as rich text and as plain text: nothing may read outside the input, grow past the
// limits, hand the viewer text that is not UTF-8 or change the text while marking addresses.

#include "richtext.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

std::string Text(const kdr::tRichDocument& document) {
    std::string text;
    for (const kdr::tRichParagraph& paragraph : document.paragraphs) {
        for (const kdr::tRichRun& run : paragraph.runs) {
            if (!IsUtf8(run.text) || !IsUtf8(run.link)) __builtin_trap();
            text += run.text;
        }
        text += '\n';
    }
    return text;
}

// Marking addresses as links splits runs but never changes the text.
void CheckMarking(kdr::tRichDocument document) {
    const std::string before = Text(document);
    kdr::MarkWebAddresses(document);
    if (Text(document) != before) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Small limits, so the fuzzer reaches them without huge inputs.
    const kdr::tRichLimits limits{40, 64 * 1024};
    const kdr::tRichDocument document = kdr::ReadRichText(bytes, limits);
    std::size_t textBytes = 0;
    for (const kdr::tRichParagraph& paragraph : document.paragraphs)
        for (const kdr::tRichRun& run : paragraph.runs)
            textBytes += run.text.size();
    if (textBytes > limits.maxOutput) __builtin_trap();
    CheckMarking(document);
    CheckMarking(kdr::ReadPlainText(bytes));
    return 0;
}
