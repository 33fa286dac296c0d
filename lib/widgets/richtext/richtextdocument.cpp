#include "richtextdocument.h"

#include <QTextCursor>
#include <QTextDocument>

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

QTextCharFormat WithLink(QTextCharFormat format, const tRichRun& run) {
    format.setAnchorHref(QString::fromStdString(run.link));
    return format;
}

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
    // A document uses few formats many times; one format object each spares building and hashing it anew.
    // Links are left out of the key, as each one differs.
    std::vector<std::pair<const tRichRun*, QTextCharFormat>> formats;
    const auto formatOf = [&](const tRichRun& run) {
        for (const auto& [known, format] : formats) {
            if (SameLook(*known, run)) return run.link.empty() ? format : WithLink(format, run);
        }
        formats.emplace_back(&run, CharFormat(run));
        return run.link.empty() ? formats.back().second : WithLink(formats.back().second, run);
    };
    // Paragraphs mostly follow the layout of the one before.
    const tRichParagraph* laidOut = nullptr;
    QTextBlockFormat blockFormat;
    for (const tRichParagraph& paragraph : rich.paragraphs) {
        const bool first = laidOut == nullptr;
        if (first || !SameLayout(*laidOut, paragraph)) blockFormat = BlockFormat(paragraph);
        laidOut = &paragraph;
        if (first)
            cursor.setBlockFormat(blockFormat);
        else
            cursor.insertBlock(blockFormat, QTextCharFormat());
        for (const tRichRun& run : paragraph.runs) {
            // A line break stays within the paragraph; insertText would start a new one.
            QString text = QString::fromStdString(run.text);
            text.replace(u'\n', QChar::LineSeparator)
                .replace(QChar::ParagraphSeparator, QChar::LineSeparator);
            cursor.insertText(text, formatOf(run));
        }
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

QString WebLinkAddress(const QString& link) {
    const QString address = link.trimmed();
    if (address.startsWith(u"www."_s, Qt::CaseInsensitive)) return u"http://"_s + address;
    return address;
}

} // namespace kdr
