#include "cp1252.h"
#include "richtext.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kdr {

namespace {

constexpr std::array<std::string_view, 4> kPrefixes = {"http://", "https://", "mailto:", "www."};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Addresses are ASCII: anything else, blanks and the usual delimiters end one.
bool EndsAddress(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte >= 0x7F || c == '<' || c == '>' || c == '"';
}

bool IsTrailingPunctuation(char c) {
    return std::string_view(".,;:!?)]}'").find(c) != std::string_view::npos;
}

bool StartsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (std::size_t k = 0; k < prefix.size(); ++k) {
        if (Lower(text[at + k]) != prefix[k]) return false;
    }
    return true;
}

// The ':' and '.' in text from a position on, in order. Every prefix holds one of them, so only these
// places are looked at, and memchr finds them.
class tMarks {
public:
    tMarks(std::string_view text, std::size_t from)
        : m_text(text), m_colon(text.find(':', from)), m_dot(text.find('.', from)) {}

    // The next mark, or npos.
    std::size_t Next() {
        const std::size_t mark = std::min(m_colon, m_dot);
        if (mark == std::string_view::npos) return mark;
        if (mark == m_colon)
            m_colon = m_text.find(':', mark + 1);
        else
            m_dot = m_text.find('.', mark + 1);
        return mark;
    }

private:
    std::string_view m_text;
    std::size_t m_colon;
    std::size_t m_dot;
};

// The next address in text from pos on: its start and length; length 0 when there is none. Addresses
// come out in the order of their starts, as the marks do: two prefixes ending near each other would
// have to overlap, which none of them can.
std::pair<std::size_t, std::size_t> FindAddress(std::string_view text, std::size_t pos) {
    tMarks marks(text, pos);
    for (std::size_t mark = marks.Next(); mark != std::string_view::npos; mark = marks.Next()) {
        for (const std::string_view prefix : kPrefixes) {
            const std::size_t offset = prefix.find(text[mark]);
            if (offset == std::string_view::npos || mark - pos < offset) continue;
            const std::size_t at = mark - offset;
            if (at > 0 && IsWordCharacter(text[at - 1])) continue;
            if (!StartsWith(text, at, prefix)) continue;
            std::size_t end = at + prefix.size();
            while (end < text.size() && !EndsAddress(text[end]))
                ++end;
            while (end > at + prefix.size() && IsTrailingPunctuation(text[end - 1]))
                --end;
            if (end > at + prefix.size()) return {at, end - at};
        }
    }
    return {text.size(), 0};
}

// The run's text in pieces, each address its own linked piece; the look goes with every piece.
void SplitRun(tRichRun&& run, std::vector<tRichRun>& out) {
    std::pair<std::size_t, std::size_t> found = FindAddress(run.text, 0);
    if (found.second == 0) {
        out.push_back(std::move(run));
        return;
    }
    // What is left of the run is its look alone, cheap to copy into each piece.
    const std::string text = std::exchange(run.text, {});
    const auto piece = [&](std::size_t from, std::size_t size) -> tRichRun& {
        tRichRun& added = out.emplace_back(run);
        added.text.assign(text, from, size);
        return added;
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (pos > 0) found = FindAddress(text, pos);
        const auto [at, length] = found;
        if (at > pos) piece(pos, at - pos);
        if (length == 0) break;
        tRichRun& address = piece(at, length);
        address.link = address.text;
        address.underline = true;
        pos = at + length;
    }
}

} // namespace

void MarkWebAddresses(tRichDocument& document) {
    for (tRichParagraph& paragraph : document.paragraphs) {
        const bool any = std::any_of(paragraph.runs.begin(), paragraph.runs.end(), [](const tRichRun& run) {
            return run.link.empty() && FindAddress(run.text, 0).second > 0;
        });
        if (!any) continue;
        std::vector<tRichRun> runs;
        runs.reserve(paragraph.runs.size() + 2);
        for (tRichRun& run : paragraph.runs) {
            if (run.link.empty())
                SplitRun(std::move(run), runs);
            else
                runs.push_back(std::move(run));
        }
        paragraph.runs = std::move(runs);
    }
}

tRichDocument ReadPlainText(std::string_view bytes) {
    tRichDocument document;
    std::size_t start = 0;
    const auto addLine = [&](std::size_t end) {
        tRichParagraph paragraph;
        if (end > start) {
            tRichRun run;
            run.text = Cp1252ToUtf8(std::string(bytes.substr(start, end - start)));
            paragraph.runs.push_back(std::move(run));
        }
        document.paragraphs.push_back(std::move(paragraph));
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        addLine(i);
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size() || document.paragraphs.empty()) addLine(bytes.size());
    return document;
}

tRichDocument ReadDocument(std::string_view bytes) {
    return IsRichText(bytes) ? ReadRichText(bytes) : ReadPlainText(bytes);
}

} // namespace kdr
