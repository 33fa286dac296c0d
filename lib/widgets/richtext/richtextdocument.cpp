#include "richtextdocument.h"

#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <algorithm>
#include <span>
#include <vector>

namespace kdr {

using namespace Qt::StringLiterals;

namespace {

// Twips to the document's pixels at 96 per inch.
constexpr double kTwipsPerPixel = 15.0;

Qt::Alignment Alignment(tRichAlign align) {
    switch (align) {
    case tRichAlign::Center:
        return Qt::AlignHCenter;
    case tRichAlign::Right:
        return Qt::AlignRight;
    case tRichAlign::Justify:
        return Qt::AlignJustify;
    case tRichAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

QTextBlockFormat BlockFormat(const tRichParagraph& paragraph) {
    QTextBlockFormat format;
    format.setAlignment(Alignment(paragraph.align));
    format.setLeftMargin(paragraph.leftIndent / kTwipsPerPixel);
    format.setRightMargin(paragraph.rightIndent / kTwipsPerPixel);
    format.setTextIndent(paragraph.firstIndent / kTwipsPerPixel);
    return format;
}

bool SameLayout(const tRichParagraph& a, const tRichParagraph& b) {
    return a.align == b.align && a.leftIndent == b.leftIndent && a.rightIndent == b.rightIndent &&
           a.firstIndent == b.firstIndent;
}

bool SameLook(const tRichRun& a, const tRichRun& b) {
    return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           a.fontSize == b.fontSize && a.color == b.color && a.link.empty() == b.link.empty();
}

QTextCharFormat CharFormat(const tRichRun& run) {
    QTextCharFormat format;
    if (run.bold) format.setFontWeight(QFont::Bold);
    if (run.italic) format.setFontItalic(true);
    if (run.underline) format.setFontUnderline(true);
    if (run.fontSize > 0) format.setFontPointSize(run.fontSize / 2.0);
    if (run.color) format.setForeground(QColor(run.color->red, run.color->green, run.color->blue));
    if (!run.link.empty()) {
        format.setAnchor(true);
        format.setFontUnderline(true);
        if (!run.color) format.setForeground(QColor(Qt::blue));
    }
    return format;
}

// A document uses few looks many times; one format object each spares building and hashing it anew.
// Links are left out of the key, as each one differs.
class tLooks {
public:
    QTextCharFormat Of(const tRichRun& run) {
        QTextCharFormat format = Known(run);
        if (!run.link.empty()) format.setAnchorHref(QString::fromStdString(run.link));
        return format;
    }

private:
    QTextCharFormat Known(const tRichRun& run) {
        for (const auto& [known, format] : m_formats) {
            if (SameLook(*known, run)) return format;
        }
        return m_formats.emplace_back(&run, CharFormat(run)).second;
    }

    std::vector<std::pair<const tRichRun*, QTextCharFormat>> m_formats;
};

struct tLinkSpan {
    int start;
    int length;
    const tRichRun* run;
};

// Paragraphs laid out alike, as one text with a paragraph separator between them. The looks of runs
// that are not links become ranges of their block's layout, as a highlighter sets them: Qt then keeps
// one text fragment for the whole stretch instead of one for each run. Links stay real anchors, which
// the view finds and follows.
class tStretch {
public:
    tStretch(std::span<const tRichParagraph> paragraphs, tLooks& looks)
        : m_looks(looks), m_ranges(paragraphs.size()) {
        qsizetype room = static_cast<qsizetype>(paragraphs.size());
        for (const tRichParagraph& paragraph : paragraphs) {
            for (const tRichRun& run : paragraph.runs)
                room += m_decoder.requiredSpace(static_cast<qsizetype>(run.text.size()));
        }
        m_text.resize(room);
        QChar* const begin = m_text.data();
        QChar* out = begin;
        for (std::size_t p = 0; p < paragraphs.size(); ++p) {
            if (p > 0) *out++ = QChar::ParagraphSeparator;
            QChar* const blockStart = out;
            for (const tRichRun& run : paragraphs[p].runs) {
                QChar* const runStart = out;
                out = AppendRunText(out, run.text);
                const auto length = static_cast<int>(out - runStart);
                if (length == 0 || SameLook(run, tRichRun())) continue;
                if (run.link.empty())
                    m_ranges[p].append({static_cast<int>(runStart - blockStart), length, m_looks.Of(run)});
                else
                    m_links.push_back({static_cast<int>(runStart - begin), length, &run});
            }
        }
        m_text.truncate(out - begin);
    }

    // Inserts the stretch at the cursor, which stands in an empty block laid out as the stretch is.
    void Insert(QTextCursor& cursor) {
        QTextBlock block = cursor.block();
        const int start = cursor.position();
        cursor.insertText(m_text, QTextCharFormat());
        const int end = cursor.position();
        for (const tLinkSpan& link : m_links) {
            cursor.setPosition(start + link.start);
            cursor.setPosition(start + link.start + link.length, QTextCursor::KeepAnchor);
            cursor.setCharFormat(m_looks.Of(*link.run));
        }
        cursor.setPosition(end);
        for (const QList<QTextLayout::FormatRange>& ranges : m_ranges) {
            if (!ranges.isEmpty()) block.layout()->setFormats(ranges);
            block = block.next();
        }
    }

private:
    // A run's text stays within its paragraph: what would end a block or begin a frame is a line break
    // or shown as unreadable.
    QChar* AppendRunText(QChar* out, const std::string& utf8) {
        QChar* const start = out;
        out = m_decoder.appendToBuffer(out, QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
        for (QChar* c = start; c != out; ++c) {
            switch (c->unicode()) {
            case u'\n':
            case u'\r':
            case QChar::ParagraphSeparator:
                *c = QChar::LineSeparator;
                break;
            case 0xFDD0: // the marks Qt uses for frames
            case 0xFDD1:
                *c = QChar::ReplacementCharacter;
                break;
            default:
                break;
            }
        }
        return out;
    }

    tLooks& m_looks;
    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QString m_text;
    std::vector<QList<QTextLayout::FormatRange>> m_ranges; // for each paragraph, within its block
    std::vector<tLinkSpan> m_links;                        // within the text
};

} // namespace

void FillDocument(QTextDocument& document, const QByteArray& bytes) {
    tRichDocument rich =
        ReadDocument(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    MarkWebAddresses(rich);
    FillDocument(document, rich);
}

void FillDocument(QTextDocument& document, const tRichDocument& rich) {
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    tLooks looks;
    const std::span<const tRichParagraph> paragraphs(rich.paragraphs);
    for (std::size_t first = 0; first < paragraphs.size();) {
        std::size_t end = first + 1;
        while (end < paragraphs.size() && SameLayout(paragraphs[first], paragraphs[end]))
            ++end;
        if (first == 0)
            cursor.setBlockFormat(BlockFormat(paragraphs[first]));
        else
            cursor.insertBlock(BlockFormat(paragraphs[first]), QTextCharFormat());
        tStretch(paragraphs.subspan(first, end - first), looks).Insert(cursor);
        first = end;
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

QTextDocumentFragment LookingFragment(const QTextCursor& selection) {
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    QTextDocument copy;
    QTextCursor out(&copy);
    out.insertFragment(selection.selection());
    // A filled document holds no frames, so a position in the copy is its position in the document less the
    // start.
    for (QTextBlock block = selection.document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            const int from = std::max(block.position() + range.start, start);
            const int to = std::min(block.position() + range.start + range.length, end);
            if (from >= to) continue;
            out.setPosition(from - start);
            out.setPosition(to - start, QTextCursor::KeepAnchor);
            out.mergeCharFormat(range.format);
        }
    }
    return QTextDocumentFragment(&copy);
}

QString WebLinkAddress(const QString& link) {
    const QString address = link.trimmed();
    if (address.startsWith(u"www."_s, Qt::CaseInsensitive)) return u"http://"_s + address;
    return address;
}

} // namespace kdr
