#pragma once

// Rich text (RTF) read into paragraphs of formatted runs. Documents come from the web, so the reader
// keeps to hard limits and never fails: whatever it cannot read it leaves out.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kdr {

enum class tRichAlign { Left, Center, Right, Justify };

struct tRichColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const tRichColor&) const = default;
};

struct tRichRun {
    // UTF-8; '\n' is a line break within the paragraph, '\t' a tab.
    std::string text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Half points; 0 for the viewer's own size.
    int fontSize = 0;
    std::optional<tRichColor> color;
    // The address a hyperlink field points to; empty outside links.
    std::string link;
};

struct tRichParagraph {
    tRichAlign align = tRichAlign::Left;
    // Twips.
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    std::vector<tRichRun> runs;
};

struct tRichDocument {
    std::vector<tRichParagraph> paragraphs;
    // Reading stopped at the output limit.
    bool truncated = false;
};

struct tRichLimits {
    // Groups nested deeper are left out with everything in them.
    int maxDepth = 100;
    // Bytes of text and paragraphs together.
    std::size_t maxOutput = 8u << 20;
};

// Whether the bytes begin with "{\rtf"; anything else is plain text.
bool IsRichText(std::string_view bytes);

// Bytes of an RTF document (Windows-1252 where it writes 8-bit text) into paragraphs.
tRichDocument ReadRichText(std::string_view bytes, const tRichLimits& limits = {});

// Windows-1252 plain text, one paragraph per line (lines end at CR, LF or CRLF).
tRichDocument ReadPlainText(std::string_view bytes);

// A stored message or help text: RTF when it begins with "{\rtf", else plain text.
tRichDocument ReadDocument(std::string_view bytes);

// Makes the web and mail addresses written in the text ("http://", "https://", "mailto:", "www."
// at the start of a word) links to themselves; text that already links somewhere stays as it is.
void MarkWebAddresses(tRichDocument& document);

} // namespace kdr
