#include "richtextdocument.h"

#include "textcodec.h"

#include <QRegularExpression>
#include <QTextBlock>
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

void SetLink(QTextCharFormat& format, const QString& address) {
    format.setAnchor(true);
    format.setAnchorHref(address);
    format.setFontUnderline(true);
}

QTextCharFormat CharFormat(const tRichRun& run) {
    QTextCharFormat format;
    if (run.bold) format.setFontWeight(QFont::Bold);
    if (run.italic) format.setFontItalic(true);
    if (run.underline) format.setFontUnderline(true);
    if (run.fontSize > 0) format.setFontPointSize(run.fontSize / 2.0);
    if (run.color) format.setForeground(QColor(run.color->red, run.color->green, run.color->blue));
    if (!run.link.empty()) {
        SetLink(format, QString::fromStdString(run.link));
        if (!run.color) format.setForeground(QColor(Qt::blue));
    }
    return format;
}

} // namespace

void FillDocument(QTextDocument& document, const QByteArray& bytes) {
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (IsRichText(view)) {
        FillDocument(document, ReadRichText(view));
        return;
    }
    QString text = FromCp1252(bytes);
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    document.clear();
    QTextCursor(&document).insertText(text);
}

void FillDocument(QTextDocument& document, const tRichDocument& rich) {
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool first = true;
    for (const tRichParagraph& paragraph : rich.paragraphs) {
        if (first)
            cursor.setBlockFormat(BlockFormat(paragraph));
        else
            cursor.insertBlock(BlockFormat(paragraph), QTextCharFormat());
        first = false;
        for (const tRichRun& run : paragraph.runs) {
            // A line break stays within the paragraph; insertText would start a new one.
            QString text = QString::fromStdString(run.text);
            text.replace(u'\n', QChar::LineSeparator)
                .replace(QChar::ParagraphSeparator, QChar::LineSeparator);
            cursor.insertText(text, CharFormat(run));
        }
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

void MarkWebLinks(QTextDocument& document) {
    static const QRegularExpression address(u"(?:https?://|mailto:|www\\.)[^\\s<>\"]+"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    static const QString trailing = u".,;:!?)]}'"_s;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        auto matches = address.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            qsizetype length = match.capturedLength();
            while (length > 0 && trailing.contains(text[match.capturedStart() + length - 1]))
                --length;
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + static_cast<int>(match.capturedStart()));
            cursor.setPosition(cursor.position() + static_cast<int>(length), QTextCursor::KeepAnchor);
            // The format before the cursor's end is that of the address's last character.
            if (cursor.charFormat().isAnchor()) continue;
            QTextCharFormat format;
            SetLink(format, text.mid(match.capturedStart(), length));
            format.setForeground(QColor(Qt::blue));
            cursor.mergeCharFormat(format);
        }
    }
}

QString WebLinkAddress(const QString& link) {
    const QString address = link.trimmed();
    if (address.startsWith(u"www."_s, Qt::CaseInsensitive)) return u"http://"_s + address;
    return address;
}

} // namespace kdr
