#include "richtextdocument.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

namespace kdr::test {
namespace {

using namespace Qt::StringLiterals;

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

QTextCharFormat FormatAt(const QTextDocument& document, int position) {
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

TEST(RichTextDocumentTest, RtfBecomesFormattedBlocks) {
    QTextDocument document;
    FillDocument(
        document,
        QByteArrayLiteral("{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\qc\\b Title\\b0\\par"
                          "\\pard\\li1440\\fs36\\cf1 big\\line next\\par"
                          "{\\field{\\*\\fldinst HYPERLINK \"https://example.com/\"}{\\fldrslt here}}}"));
    ASSERT_EQ(document.blockCount(), 3);
    const QTextBlock title = document.begin();
    EXPECT_EQ(title.text(), u"Title"_s);
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(FormatAt(document, 0).fontWeight(), QFont::Bold);

    const QTextBlock second = title.next();
    EXPECT_EQ(second.text(), u"big"_s + QChar::LineSeparator + u"next"_s);
    EXPECT_DOUBLE_EQ(second.blockFormat().leftMargin(), 96.0);
    const QTextCharFormat big = FormatAt(document, second.position());
    EXPECT_DOUBLE_EQ(big.fontPointSize(), 18.0);
    EXPECT_EQ(big.foreground().color(), QColor(0, 0, 255));
    EXPECT_NE(big.fontWeight(), QFont::Bold);

    EXPECT_EQ(second.next().text(), u"here"_s);
    EXPECT_EQ(Links(document), QStringList{u"https://example.com/"_s});
}

TEST(RichTextDocumentTest, PlainTextStaysPlain) {
    QTextDocument document;
    FillDocument(document,
                 QByteArrayLiteral("<b>bold</b> <img src=\"file:///etc/passwd\">\r\nline 2 caf\xe9\rend"));
    EXPECT_EQ(document.toPlainText(), u"<b>bold</b> <img src=\"file:///etc/passwd\">\nline 2 café\nend"_s);
    EXPECT_TRUE(Links(document).isEmpty());
    EXPECT_EQ(document.blockCount(), 3);
    EXPECT_NE(FormatAt(document, 3).fontWeight(), QFont::Bold);
    EXPECT_FALSE(document.toHtml().contains(u"<img"_s));
}

TEST(RichTextDocumentTest, MarkupInRtfTextIsText) {
    QTextDocument document;
    FillDocument(document, QByteArrayLiteral("{\\rtf1 <a href=\"javascript:x\">y</a>}"));
    EXPECT_EQ(document.toPlainText(), u"<a href=\"javascript:x\">y</a>"_s);
    EXPECT_TRUE(Links(document).isEmpty());
}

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
