#include "cp1252.h"
#include "richtext.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace kdr {

namespace {

constexpr std::size_t kMaxWordLength = 32;
constexpr int kMaxNumberDigits = 10;
constexpr std::int64_t kMaxNumber = 0x7FFFFFFF;
constexpr int kMaxFontSize = 400; // half points
constexpr int kMaxIndent = 31680; // twips, 22 inches
constexpr std::size_t kMaxColors = 1024;
constexpr std::size_t kMaxInstruction = 2048;
constexpr int kMaxUnicodeSkip = 16;
constexpr std::size_t kFlushSize = 64 * 1024;
constexpr char32_t kReplacement = 0xFFFD;

enum class tDestination { Text, Skip, ColorTable, FieldInstruction };

enum class tWord {
    Paragraph,
    Line,
    Tab,
    Char,
    Bold,
    Italic,
    Underline,
    NoUnderline,
    Hidden,
    Plain,
    FontSize,
    Color,
    ParagraphDefaults,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    UnicodeSkip,
    Unicode,
    Binary,
    Field,
    FieldInstruction,
    FieldResult,
    ColorTable,
    Red,
    Green,
    Blue,
    SkipDestination
};

struct tWordInfo {
    tWord word;
    char32_t character = 0; // for tWord::Char
};

const std::unordered_map<std::string_view, tWordInfo>& Words() {
    static const std::unordered_map<std::string_view, tWordInfo> words = [] {
        std::unordered_map<std::string_view, tWordInfo> table = {{"par", {tWord::Paragraph}},
                                                                 {"sect", {tWord::Paragraph}},
                                                                 {"page", {tWord::Paragraph}},
                                                                 {"row", {tWord::Paragraph}},
                                                                 {"line", {tWord::Line}},
                                                                 {"tab", {tWord::Tab}},
                                                                 {"cell", {tWord::Tab}},
                                                                 {"emdash", {tWord::Char, 0x2014}},
                                                                 {"endash", {tWord::Char, 0x2013}},
                                                                 {"bullet", {tWord::Char, 0x2022}},
                                                                 {"lquote", {tWord::Char, 0x2018}},
                                                                 {"rquote", {tWord::Char, 0x2019}},
                                                                 {"ldblquote", {tWord::Char, 0x201C}},
                                                                 {"rdblquote", {tWord::Char, 0x201D}},
                                                                 {"emspace", {tWord::Char, 0x2003}},
                                                                 {"enspace", {tWord::Char, 0x2002}},
                                                                 {"qmspace", {tWord::Char, 0x2005}},
                                                                 {"b", {tWord::Bold}},
                                                                 {"i", {tWord::Italic}},
                                                                 {"ul", {tWord::Underline}},
                                                                 {"uld", {tWord::Underline}},
                                                                 {"uldb", {tWord::Underline}},
                                                                 {"ulw", {tWord::Underline}},
                                                                 {"uldash", {tWord::Underline}},
                                                                 {"ulth", {tWord::Underline}},
                                                                 {"ulwave", {tWord::Underline}},
                                                                 {"ulnone", {tWord::NoUnderline}},
                                                                 {"v", {tWord::Hidden}},
                                                                 {"plain", {tWord::Plain}},
                                                                 {"fs", {tWord::FontSize}},
                                                                 {"cf", {tWord::Color}},
                                                                 {"pard", {tWord::ParagraphDefaults}},
                                                                 {"ql", {tWord::AlignLeft}},
                                                                 {"qc", {tWord::AlignCenter}},
                                                                 {"qr", {tWord::AlignRight}},
                                                                 {"qj", {tWord::AlignJustify}},
                                                                 {"li", {tWord::LeftIndent}},
                                                                 {"ri", {tWord::RightIndent}},
                                                                 {"fi", {tWord::FirstIndent}},
                                                                 {"uc", {tWord::UnicodeSkip}},
                                                                 {"u", {tWord::Unicode}},
                                                                 {"bin", {tWord::Binary}},
                                                                 {"field", {tWord::Field}},
                                                                 {"fldinst", {tWord::FieldInstruction}},
                                                                 {"fldrslt", {tWord::FieldResult}},
                                                                 {"colortbl", {tWord::ColorTable}},
                                                                 {"red", {tWord::Red}},
                                                                 {"green", {tWord::Green}},
                                                                 {"blue", {tWord::Blue}}};
        // Destinations whose content is never shown.
        for (std::string_view skipped : {"fonttbl",
                                         "stylesheet",
                                         "info",
                                         "pict",
                                         "object",
                                         "header",
                                         "headerl",
                                         "headerr",
                                         "headerf",
                                         "footer",
                                         "footerl",
                                         "footerr",
                                         "footerf",
                                         "footnote",
                                         "listtable",
                                         "listoverridetable",
                                         "revtbl",
                                         "rsidtbl",
                                         "filetbl",
                                         "nonshppict",
                                         "xe",
                                         "tc",
                                         "txe",
                                         "themedata",
                                         "colorschememapping",
                                         "latentstyles",
                                         "datastore",
                                         "generator",
                                         "private"})
            table.emplace(skipped, tWordInfo{tWord::SkipDestination});
        return table;
    }();
    return words;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// The next blank-separated or quoted word of a field instruction; empty at its end.
std::string_view NextToken(std::string_view text, std::size_t& pos, bool& quoted) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    quoted = pos < text.size() && text[pos] == '"';
    if (quoted) {
        const std::size_t start = ++pos;
        const std::size_t end = std::min(text.find('"', start), text.size());
        pos = std::min(end + 1, text.size());
        return text.substr(start, end - start);
    }
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t')
        ++pos;
    return text.substr(start, pos - start);
}

// The address of a HYPERLINK field; empty for other fields and for links within the document.
std::string HyperlinkTarget(std::string_view instruction) {
    std::size_t pos = 0;
    bool quoted = false;
    if (!EqualsIgnoringCase(NextToken(instruction, pos, quoted), "HYPERLINK")) return {};
    while (pos < instruction.size()) {
        const std::string_view token = NextToken(instruction, pos, quoted);
        if (token.empty() && !quoted) break;
        if (quoted || token.front() != '\\') return std::string(token);
        if (token == "\\l") return {};
        // These switches carry an argument of their own (tooltip, frame).
        if (token == "\\o" || token == "\\t") NextToken(instruction, pos, quoted);
    }
    return {};
}

struct tGroupState {
    tDestination destination = tDestination::Text;
    // Skipped only because of "\*", so a destination we know may still be read.
    bool optional = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hidden = false;
    int fontSize = 0;
    int color = 0;
    int field = -1; // the field whose instruction or result this group holds
    int link = -1;  // the field whose address the text links to
    int unicodeSkip = 1;
    tRichAlign align = tRichAlign::Left;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;

    void ResetCharacter() {
        bold = italic = underline = hidden = false;
        fontSize = 0;
        color = 0;
    }
    void ResetParagraph() {
        align = tRichAlign::Left;
        leftIndent = rightIndent = firstIndent = 0;
    }
};

struct tField {
    std::string instruction;
    std::string target;
};

class tReader {
public:
    tReader(std::string_view input, const tRichLimits& limits) : m_in(input), m_limits(limits) {}

    tRichDocument Read() {
        while (m_pos < m_in.size() && !m_stop) {
            const char c = m_in[m_pos++];
            switch (c) {
            case '{':
                OpenGroup();
                break;
            case '}':
                CloseGroup();
                break;
            case '\\':
                Control();
                break;
            case '\r':
            case '\n':
                break;
            default:
                if (!Ignoring() && static_cast<unsigned char>(c) >= 0x20) Text(c);
            }
        }
        Flush();
        if (!m_paragraph.runs.empty()) EndParagraph();
        return std::move(m_doc);
    }

private:
    bool Ignoring() const { return m_ignoredDepth > 0; }

    static bool IsPlain(char c) {
        return static_cast<unsigned char>(c) >= 0x20 && c != '{' && c != '}' && c != '\\';
    }

    // Shown text comes in stretches between control words; a stretch is taken whole, and so is one that
    // shows nothing.
    void Text(char c) {
        const tGroupState& s = m_state;
        const bool readsCharacters =
            s.destination == tDestination::ColorTable || s.destination == tDestination::FieldInstruction;
        if (m_skipChars > 0 || m_highSurrogate != 0 || readsCharacters) {
            Character(c);
            return;
        }
        const std::size_t start = m_pos - 1;
        std::size_t end = m_pos;
        while (end < m_in.size() && IsPlain(m_in[end]))
            ++end;
        if (s.destination == tDestination::Text && !s.hidden)
            AppendCp1252AsUtf8(m_pending, m_in.substr(start, end - start));
        m_pos = end;
        // Output is counted when it is taken into a run; a huge stretch must not wait for the end.
        if (m_pending.size() >= kFlushSize) Flush();
    }

    void OpenGroup() {
        if (Ignoring() || static_cast<int>(m_stack.size()) >= m_limits.maxDepth) {
            ++m_ignoredDepth;
            return;
        }
        Flush();
        m_stack.push_back(m_state);
        m_state.optional = false;
        m_skipChars = 0;
    }

    void CloseGroup() {
        if (Ignoring()) {
            --m_ignoredDepth;
            return;
        }
        if (m_stack.empty()) return; // a stray brace
        Flush();
        if (m_state.destination == tDestination::ColorTable && m_colorStarted) AddColor();
        // The last paragraph keeps the format it was written in.
        if (m_stack.size() == 1 && !m_paragraph.runs.empty()) EndParagraph();
        m_state = m_stack.back();
        m_stack.pop_back();
        m_skipChars = 0;
        // The document ends with its outermost group.
        if (m_stack.empty()) m_stop = true;
    }

    void Control() {
        if (m_pos >= m_in.size()) return;
        const char c = m_in[m_pos];
        if (!IsLetter(c)) {
            ++m_pos;
            Symbol(c);
            return;
        }
        const std::size_t start = m_pos;
        while (m_pos < m_in.size() && IsLetter(m_in[m_pos]))
            ++m_pos;
        const std::string_view word = m_in.substr(start, m_pos - start);
        bool negative = false;
        if (m_pos + 1 < m_in.size() && m_in[m_pos] == '-' && IsDigit(m_in[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        bool hasNumber = false;
        std::int64_t number = 0;
        int digits = 0;
        // Every digit is consumed, but only the first few count: the value stays within an int.
        while (m_pos < m_in.size() && IsDigit(m_in[m_pos])) {
            hasNumber = true;
            if (digits++ < kMaxNumberDigits) number = number * 10 + (m_in[m_pos] - '0');
            ++m_pos;
        }
        number = std::min(number, kMaxNumber);
        if (m_pos < m_in.size() && m_in[m_pos] == ' ') ++m_pos;
        if (word.size() > kMaxWordLength) return;
        Word(word, hasNumber, static_cast<int>(negative ? -number : number));
    }

    void Symbol(char c) {
        if (Ignoring()) return;
        switch (c) {
        case '\'': {
            const int high = m_pos < m_in.size() ? HexValue(m_in[m_pos]) : -1;
            const int low = high >= 0 && m_pos + 1 < m_in.size() ? HexValue(m_in[m_pos + 1]) : -1;
            if (low < 0) return;
            m_pos += 2;
            Character(static_cast<char>(high * 16 + low));
            return;
        }
        case '\\':
        case '{':
        case '}':
            Character(c);
            return;
        case '~':
            Character('\xA0');
            return;
        case '_':
            Character('-');
            return;
        case '*':
            if (m_state.destination != tDestination::Skip) {
                m_state.destination = tDestination::Skip;
                m_state.optional = true;
            }
            return;
        case '\r':
        case '\n':
            if (m_state.destination == tDestination::Text) EndParagraph();
            return;
        default:
            // An optional hyphen and the rest of the symbols show nothing, but count as skipped text.
            if (m_skipChars > 0) --m_skipChars;
        }
    }

    void Word(std::string_view word, bool hasNumber, int number) {
        const auto found = Words().find(word);
        if (found == Words().end()) return;
        const tWordInfo& info = found->second;
        if (info.word == tWord::Binary) {
            Flush();
            const std::size_t length = hasNumber && number > 0 ? static_cast<std::size_t>(number) : 0;
            m_pos += std::min(length, m_in.size() - m_pos);
            return;
        }
        if (Ignoring()) return;
        const bool on = !hasNumber || number != 0;
        tGroupState& s = m_state;
        switch (s.destination) {
        case tDestination::Skip:
            if (info.word == tWord::FieldInstruction && s.optional && s.field >= 0)
                s.destination = tDestination::FieldInstruction;
            return;
        case tDestination::ColorTable:
            ColorComponent(info.word, number);
            return;
        case tDestination::FieldInstruction:
            if (info.word == tWord::Unicode) Unicode(number);
            return;
        case tDestination::Text:
            break;
        }
        if (m_skipChars > 0 && info.word != tWord::Unicode) {
            --m_skipChars;
            return;
        }
        Flush();
        switch (info.word) {
        case tWord::Paragraph:
            EndParagraph();
            break;
        case tWord::Line:
            Character('\n');
            break;
        case tWord::Tab:
            Character('\t');
            break;
        case tWord::Char:
            CodePoint(info.character);
            break;
        case tWord::Bold:
            s.bold = on;
            break;
        case tWord::Italic:
            s.italic = on;
            break;
        case tWord::Underline:
            s.underline = on;
            break;
        case tWord::NoUnderline:
            s.underline = false;
            break;
        case tWord::Hidden:
            s.hidden = on;
            break;
        case tWord::Plain:
            s.ResetCharacter();
            break;
        case tWord::FontSize:
            s.fontSize = std::clamp(number, 0, kMaxFontSize);
            break;
        case tWord::Color:
            s.color = std::max(number, 0);
            break;
        case tWord::ParagraphDefaults:
            s.ResetParagraph();
            break;
        case tWord::AlignLeft:
            s.align = tRichAlign::Left;
            break;
        case tWord::AlignCenter:
            s.align = tRichAlign::Center;
            break;
        case tWord::AlignRight:
            s.align = tRichAlign::Right;
            break;
        case tWord::AlignJustify:
            s.align = tRichAlign::Justify;
            break;
        case tWord::LeftIndent:
            s.leftIndent = std::clamp(number, -kMaxIndent, kMaxIndent);
            break;
        case tWord::RightIndent:
            s.rightIndent = std::clamp(number, -kMaxIndent, kMaxIndent);
            break;
        case tWord::FirstIndent:
            s.firstIndent = std::clamp(number, -kMaxIndent, kMaxIndent);
            break;
        case tWord::UnicodeSkip:
            s.unicodeSkip = std::clamp(number, 0, kMaxUnicodeSkip);
            break;
        case tWord::Unicode:
            Unicode(number);
            break;
        case tWord::Field:
            if (Room(sizeof(tField))) {
                m_fields.emplace_back();
                s.field = static_cast<int>(m_fields.size()) - 1;
            }
            break;
        case tWord::FieldInstruction:
            if (s.field >= 0) s.destination = tDestination::FieldInstruction;
            break;
        case tWord::FieldResult:
            if (s.field >= 0) {
                tField& field = m_fields[static_cast<std::size_t>(s.field)];
                field.target = HyperlinkTarget(field.instruction);
                if (!field.target.empty()) s.link = s.field;
            }
            break;
        case tWord::ColorTable:
            s.destination = tDestination::ColorTable;
            m_colors.clear();
            m_color = {};
            m_colorStarted = false;
            break;
        case tWord::SkipDestination:
            s.destination = tDestination::Skip;
            break;
        case tWord::Red:
        case tWord::Green:
        case tWord::Blue:
        case tWord::Binary:
            break;
        }
    }

    void ColorComponent(tWord word, int number) {
        const auto value = static_cast<std::uint8_t>(std::clamp(number, 0, 255));
        switch (word) {
        case tWord::Red:
            m_color.red = value;
            break;
        case tWord::Green:
            m_color.green = value;
            break;
        case tWord::Blue:
            m_color.blue = value;
            break;
        default:
            return;
        }
        m_colorStarted = true;
    }

    void AddColor() {
        if (m_colors.size() < kMaxColors)
            m_colors.push_back(m_colorStarted ? std::optional(m_color) : std::nullopt);
        m_color = {};
        m_colorStarted = false;
    }

    void Unicode(int number) {
        char32_t unit = static_cast<char32_t>(number < 0 ? number + 0x10000 : number);
        if (unit > 0xFFFF) unit = kReplacement;
        m_skipChars = m_state.unicodeSkip;
        if (unit >= 0xD800 && unit < 0xDC00) {
            DropSurrogate();
            m_highSurrogate = unit;
            return;
        }
        if (unit >= 0xDC00 && unit < 0xE000) {
            unit = m_highSurrogate != 0 ? 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (unit - 0xDC00)
                                        : kReplacement;
            m_highSurrogate = 0;
        }
        CodePoint(unit);
    }

    void Character(char c) {
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        DropSurrogate();
        switch (m_state.destination) {
        case tDestination::Text:
            if (!m_state.hidden) AppendUtf8(m_pending, Cp1252CodePoint(static_cast<unsigned char>(c)));
            return;
        case tDestination::ColorTable:
            if (c == ';') AddColor();
            return;
        case tDestination::FieldInstruction: {
            std::string& instruction = m_fields[static_cast<std::size_t>(m_state.field)].instruction;
            if (instruction.size() < kMaxInstruction && Room(3))
                AppendUtf8(instruction, Cp1252CodePoint(static_cast<unsigned char>(c)));
            return;
        }
        case tDestination::Skip:
            return;
        }
    }

    // A high surrogate that no low one follows.
    void DropSurrogate() {
        if (m_highSurrogate == 0) return;
        m_highSurrogate = 0;
        CodePoint(kReplacement);
    }

    void CodePoint(char32_t cp) {
        DropSurrogate();
        if (m_state.destination == tDestination::FieldInstruction) {
            std::string& instruction = m_fields[static_cast<std::size_t>(m_state.field)].instruction;
            if (instruction.size() < kMaxInstruction && Room(4)) AppendUtf8(instruction, cp);
            return;
        }
        if (m_state.destination != tDestination::Text || m_state.hidden) return;
        AppendUtf8(m_pending, cp);
    }

    void Flush() {
        if (m_pending.empty()) return;
        AppendRun(m_pending);
        m_pending.clear();
    }

    void AppendRun(std::string_view text) {
        if (!Room(text.size())) return;
        const tGroupState& s = m_state;
        std::optional<tRichColor> color;
        if (s.color > 0 && static_cast<std::size_t>(s.color) < m_colors.size())
            color = m_colors[static_cast<std::size_t>(s.color)];
        const std::string_view link =
            s.link >= 0 ? std::string_view(m_fields[static_cast<std::size_t>(s.link)].target)
                        : std::string_view();
        std::vector<tRichRun>& runs = m_paragraph.runs;
        if (!runs.empty()) {
            tRichRun& last = runs.back();
            if (last.bold == s.bold && last.italic == s.italic && last.underline == s.underline &&
                last.fontSize == s.fontSize && last.color == color && last.link == link) {
                last.text.append(text);
                return;
            }
        }
        if (!Room(sizeof(tRichRun) + link.size())) return;
        runs.push_back(
            {std::string(text), s.bold, s.italic, s.underline, s.fontSize, color, std::string(link)});
    }

    void EndParagraph() {
        Flush();
        if (!Room(sizeof(tRichParagraph))) return;
        m_paragraph.align = m_state.align;
        m_paragraph.leftIndent = m_state.leftIndent;
        m_paragraph.rightIndent = m_state.rightIndent;
        m_paragraph.firstIndent = m_state.firstIndent;
        const std::size_t runs = m_paragraph.runs.size();
        m_doc.paragraphs.push_back(std::move(m_paragraph));
        m_paragraph = {};
        // Paragraphs mostly have as many runs as the one before.
        m_paragraph.runs.reserve(runs);
    }

    // Counts output against the limit; at the limit reading stops.
    bool Room(std::size_t bytes) {
        if (m_output + bytes > m_limits.maxOutput) {
            m_doc.truncated = true;
            m_stop = true;
            return false;
        }
        m_output += bytes;
        return true;
    }

    std::string_view m_in;
    const tRichLimits& m_limits;
    std::size_t m_pos = 0;
    bool m_stop = false;
    tGroupState m_state;
    std::vector<tGroupState> m_stack;
    int m_ignoredDepth = 0; // groups past the depth limit
    int m_skipChars = 0;    // the 8-bit stand-ins that follow a \u
    char32_t m_highSurrogate = 0;
    std::string m_pending; // UTF-8 text in the current format
    std::vector<std::optional<tRichColor>> m_colors;
    tRichColor m_color;
    bool m_colorStarted = false;
    std::vector<tField> m_fields;
    tRichParagraph m_paragraph;
    tRichDocument m_doc;
    std::size_t m_output = 0;
};

} // namespace

bool IsRichText(std::string_view bytes) {
    return bytes.substr(0, 5) == "{\\rtf";
}

tRichDocument ReadRichText(std::string_view bytes, const tRichLimits& limits) {
    return tReader(bytes, limits).Read();
}

} // namespace kdr
