/*
 * Checks how RTF and plain text bytes become a QTextDocument: its blocks, text, looks and links.
 * The tests fill a document with FillDocument and read it back through Links and FormatAt, which
 * look at the finished document and not at how it was built. One test also builds a reference from
 * the same parsed RTF, one run at a time, and compares the two as painted pictures. WebLinkAddress
 * is tested on its own, without a document.
 */
#include "richtextdocument.h"

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace kdr::test {
namespace {

using namespace Qt::StringLiterals;

// Walks the blocks and their fragments in document order. A link whose look changes midway is
// split into several fragments, so an address equal to the last one collected is not added again.
// Two neighbouring links to the same address therefore count as one.
QStringList Links(const QTextDocument& document) {
    QStringList links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && (links.isEmpty() || links.last() != format.anchorHref()))
                links << format.anchorHref();
        }
    }
    return links;
}

// The look at a position as the reader sees it: the text's own format, with its block's layout formats
// over it.
QTextCharFormat FormatAt(const QTextDocument& document, int position) {
    // QTextCursor takes a non-const document; the cursor is used here for reading only.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    // A cursor reports the format of the character before it, so it must stand one past the wanted
    // position.
    cursor.setPosition(position + 1);
    QTextCharFormat format = cursor.charFormat();
    const QTextBlock block = document.findBlock(position);
    // Layout ranges count from the start of their block, not of the document.
    const int offset = position - block.position();
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        // The end of a range is exclusive. Where ranges overlap, the later one wins for the
        // properties it sets, and the rest of the text's own format shows through.
        if (offset >= range.start && offset < range.start + range.length) format.merge(range.format);
    }
    return format;
}

// The same document built the plain way, every run inserted with its character format.
void FillWithCharacterFormats(QTextDocument& document, const tRichDocument& rich) {
    QTextCursor cursor(&document);
    bool first = true;
    for (const tRichParagraph& paragraph : rich.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(paragraph.align == tRichAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft);
        // RTF indents are in twentieths of a point, and 15 of them make one pixel at 96 dpi: 1440
        // / 15 = 96.
        block.setLeftMargin(paragraph.leftIndent / 15.0);
        block.setTextIndent(paragraph.firstIndent / 15.0);
        // A new document already holds one empty block. The first paragraph formats that block;
        // inserting another would leave a blank line on top and one block too many.
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block, QTextCharFormat());
        first = false;
        for (const tRichRun& run : paragraph.runs) {
            QTextCharFormat format;
            if (run.bold) format.setFontWeight(QFont::Bold);
            if (run.italic) format.setFontItalic(true);
            if (run.underline || !run.link.empty()) format.setFontUnderline(true);
            // RTF font sizes are in half points, so \fs36 gives 18 points. A size of 0 leaves the
            // document's default font size in place.
            if (run.fontSize > 0) format.setFontPointSize(run.fontSize / 2.0);
            if (run.color) format.setForeground(QColor(run.color->red, run.color->green, run.color->blue));
            if (!run.link.empty()) {
                format.setAnchor(true);
                format.setAnchorHref(QString::fromStdString(run.link));
                // A link is blue only when its run brings no colour of its own.
                if (!run.color) format.setForeground(QColor(Qt::blue));
            }
            // insertText would start a new block at a newline. The line separator breaks the line
            // inside the paragraph, which keeps the block count equal to the paragraph count.
            cursor.insertText(QString::fromStdString(run.text).replace(u'\n', QChar::LineSeparator), format);
        }
    }
}

// Lays the document out at the given width and paints it. The layout is redone on each call, so
// the same document can be drawn at several widths.
QImage Rendered(QTextDocument& document, int width) {
    document.setTextWidth(width);
    // The cast drops the fraction of the height; the extra pixel row keeps the last line whole.
    QImage image(width, static_cast<int>(document.size().height()) + 1, QImage::Format_RGB32);
    // A new QImage has undefined pixels, which would make two equal documents compare as
    // different.
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter);
    return image;
}

TEST(RichTextDocumentTest, RtfBecomesFormattedBlocks) {
    QTextDocument document;
    FillDocument(
        document,
        QByteArrayLiteral("{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\qc\\b Title\\b0\\par"
                          "\\pard\\li1440\\fs36\\cf1 big\\line next\\par"
                          "{\\field{\\*\\fldinst HYPERLINK \"https://example.com/\"}{\\fldrslt here}}}"));
    // Two \par marks separate three paragraphs; the last one needs no mark of its own.
    ASSERT_EQ(document.blockCount(), 3);
    const QTextBlock title = document.begin();
    EXPECT_EQ(title.text(), u"Title"_s);
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(FormatAt(document, 0).fontWeight(), QFont::Bold);

    const QTextBlock second = title.next();
    // \line breaks the line but stays in the same block.
    EXPECT_EQ(second.text(), u"big"_s + QChar::LineSeparator + u"next"_s);
    EXPECT_DOUBLE_EQ(second.blockFormat().leftMargin(), 96.0);
    const QTextCharFormat big = FormatAt(document, second.position());
    EXPECT_DOUBLE_EQ(big.fontPointSize(), 18.0);
    // The empty entry before the first semicolon of the colour table is colour 0, so \cf1 is the
    // blue one.
    EXPECT_EQ(big.foreground().color(), QColor(0, 0, 255));
    EXPECT_NE(big.fontWeight(), QFont::Bold);

    EXPECT_EQ(second.next().text(), u"here"_s);
    EXPECT_EQ(Links(document), QStringList{u"https://example.com/"_s});
}

// Compares pixels and not formats, since FillDocument may store a look in the text or in the
// block's layout. The sample mixes hanging indents, sizes, colours, nested styles, a styled link
// and a bare web address, so that line breaking depends on the formats too.
TEST(RichTextDocumentTest, LooksExactlyAsWithCharacterFormats) {
    const QByteArray rtf = QByteArrayLiteral(
        "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;\\red192\\green0\\blue0;}"
        "\\qc\\b\\fs32\\cf2 News\\b0\\fs20\\cf0\\par"
        "\\pard\\li360\\fi-360 Results for {\\b game 7} are in: {\\i Caf\\'e9} sold {\\fs28 12} tickets,"
        "{\\ul underlined} and {\\cf1 blue} words \\endash see {\\field{\\*\\fldinst HYPERLINK "
        "\"https://example.com/7\"}{\\fldrslt{\\b the page}}} or www.example.com.\\line Next line\\par"
        "\\pard\\li360\\fi-360 Same layout, {\\i slanted}.\\par"
        "\\pard A last {\\b\\i\\fs36 big} paragraph.}");
    tRichDocument rich =
        ReadRichText(std::string_view(rtf.constData(), static_cast<std::size_t>(rtf.size())));
    // FillDocument links bare addresses when it is given bytes, so the reference needs the same
    // step before it is built.
    MarkWebAddresses(rich);
    QTextDocument built;
    FillDocument(built, rtf);
    QTextDocument reference;
    FillWithCharacterFormats(reference, rich);

    EXPECT_EQ(built.toPlainText(), reference.toPlainText());
    EXPECT_EQ(built.blockCount(), 4);
    EXPECT_EQ(Links(built), (QStringList{u"https://example.com/7"_s, u"www.example.com"_s}));
    // Plain text has one character for each document position, block ends included, so an index
    // into it serves as a position.
    EXPECT_EQ(FormatAt(built, built.toPlainText().indexOf(u"the page"_s)).fontWeight(), QFont::Bold);
    const QImage shown = Rendered(built, 320);
    // Guards the comparison below: two nearly empty pictures would be equal as well.
    EXPECT_GT(shown.height(), 60);
    EXPECT_TRUE(shown == Rendered(reference, 320));
    // Laid out again at another width, the looks stay.
    EXPECT_TRUE(Rendered(built, 200) == Rendered(reference, 200));
}

// A carriage return and U+2029 would end the block, and QTextDocument uses U+FDD0 inside its text
// to mark the start of a frame. Each is replaced by exactly one character, so the formats of later
// runs still fall on the right text.
TEST(RichTextDocumentTest, TextCannotEndItsParagraphOrOpenAFrame) {
    tRichDocument rich;
    rich.paragraphs.push_back({});
    tRichRun odd;
    // The literal is cut before c and d because both are hex digits and would be read as part of
    // the escape before them.
    odd.text = "a\rb\xE2\x80\xA9"
               "c\xEF\xB7\x90"
               "d";
    tRichRun bold;
    bold.text = "bold";
    bold.bold = true;
    rich.paragraphs.back().runs = {odd, bold};
    QTextDocument document;
    FillDocument(document, rich);
    ASSERT_EQ(document.blockCount(), 1);
    EXPECT_EQ(document.begin().text(), u"a"_s + QChar::LineSeparator + u"b"_s + QChar::LineSeparator +
                                           u"c"_s + QChar::ReplacementCharacter + u"dbold"_s);
    // The first run fills positions 0 to 6, so bold must begin exactly at 7.
    EXPECT_EQ(FormatAt(document, 7).fontWeight(), QFont::Bold);
    EXPECT_NE(FormatAt(document, 6).fontWeight(), QFont::Bold);
}

// Bytes without an RTF header are shown as they are, tags included. \r\n, and a lone \r, each end
// one line, which gives three blocks, and the byte e9 is read as é.
TEST(RichTextDocumentTest, PlainTextStaysPlain) {
    QTextDocument document;
    FillDocument(document,
                 QByteArrayLiteral("<b>bold</b> <img src=\"file:///etc/passwd\">\r\nline 2 caf\xe9\rend"));
    EXPECT_EQ(document.toPlainText(), u"<b>bold</b> <img src=\"file:///etc/passwd\">\nline 2 café\nend"_s);
    EXPECT_TRUE(Links(document).isEmpty());
    EXPECT_EQ(document.blockCount(), 3);
    // Position 3 is the b of "bold", just after the literal tag.
    EXPECT_NE(FormatAt(document, 3).fontWeight(), QFont::Bold);
    // toHtml escapes a literal < in the text, so a raw <img could only come from a real image.
    EXPECT_FALSE(document.toHtml().contains(u"<img"_s));
}

TEST(RichTextDocumentTest, MarkupInRtfTextIsText) {
    QTextDocument document;
    FillDocument(document, QByteArrayLiteral("{\\rtf1 <a href=\"javascript:x\">y</a>}"));
    EXPECT_EQ(document.toPlainText(), u"<a href=\"javascript:x\">y</a>"_s);
    EXPECT_TRUE(Links(document).isEmpty());
}

// The full stop, bracket and comma after an address stay outside the link. Other schemes are left
// as plain text, and the text itself does not change.
TEST(RichTextDocumentTest, AddressesInTextBecomeLinks) {
    QTextDocument document;
    FillDocument(document, QByteArrayLiteral("See www.example.com. Or (https://a.example/x?y=1),\n"
                                             "javascript:alert(1) file:///etc/passwd"));
    EXPECT_EQ(Links(document), (QStringList{u"www.example.com"_s, u"https://a.example/x?y=1"_s}));
    EXPECT_EQ(document.toPlainText(), u"See www.example.com. Or (https://a.example/x?y=1),\n"
                                      u"javascript:alert(1) file:///etc/passwd"_s);
}

TEST(RichTextDocumentTest, WwwGetsHttp) {
    EXPECT_EQ(WebLinkAddress(u" www.example.com/a "_s), u"http://www.example.com/a"_s);
    EXPECT_EQ(WebLinkAddress(u"WWW.EXAMPLE.COM"_s), u"http://WWW.EXAMPLE.COM"_s);
    EXPECT_EQ(WebLinkAddress(u"https://example.com"_s), u"https://example.com"_s);
    EXPECT_EQ(WebLinkAddress(u"javascript:alert(1)"_s), u"javascript:alert(1)"_s);
}

} // namespace
} // namespace kdr::test
