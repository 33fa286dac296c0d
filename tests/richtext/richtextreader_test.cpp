#include "richtext.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>

namespace kdr::test {
namespace {

// One line per document: "[align indents]" per paragraph, paragraphs joined by " / ", a run with any
// format as "{format:text}".
std::string Describe(const tRichDocument& doc) {
    std::string out;
    for (const tRichParagraph& paragraph : doc.paragraphs) {
        if (!out.empty()) out += " / ";
        out += '[';
        out += "LCRJ"[static_cast<int>(paragraph.align)];
        if (paragraph.leftIndent != 0) out += " li" + std::to_string(paragraph.leftIndent);
        if (paragraph.rightIndent != 0) out += " ri" + std::to_string(paragraph.rightIndent);
        if (paragraph.firstIndent != 0) out += " fi" + std::to_string(paragraph.firstIndent);
        out += ']';
        for (const tRichRun& run : paragraph.runs) {
            std::string format;
            const auto add = [&](const std::string& item) { format += (format.empty() ? "" : " ") + item; };
            if (run.bold) add("b");
            if (run.italic) add("i");
            if (run.underline) add("u");
            if (run.fontSize != 0) add("fs" + std::to_string(run.fontSize));
            if (run.color) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "#%02x%02x%02x", run.color->red, run.color->green,
                              run.color->blue);
                add(hex);
            }
            if (!run.link.empty()) add("->" + run.link);
            out += format.empty() ? run.text : "{" + format + ":" + run.text + "}";
        }
    }
    if (doc.truncated) out += " (truncated)";
    return out;
}

struct tCase {
    const char* name;
    std::string rtf;
    std::string expected;
};
void PrintTo(const tCase& row, std::ostream* out) {
    *out << row.name;
}

class RichTextReaderTest : public ::testing::TestWithParam<tCase> {};

TEST_P(RichTextReaderTest, ReadsParagraphsOfRuns) {
    EXPECT_EQ(Describe(ReadRichText(GetParam().rtf)), GetParam().expected);
}

std::string Repeat(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, RichTextReaderTest,
    ::testing::Values(
        tCase{"Plain", R"({\rtf1\ansi\deff0 Hello world\par})", "[L]Hello world"},
        tCase{"CharacterFormats", R"({\rtf1 a\b b\b0 c\i d\i0\ul e\ulnone f\uldb g\ul0 h})",
              "[L]a{b:b}c{i:d}{u:e}f{u:g}h"},
        tCase{"GroupsRestoreFormat", R"({\rtf1{\b a{\i b{\ul c}d}e}f})",
              "[L]{b:a}{b i:b}{b i u:c}{b i:d}{b:e}f"},
        tCase{"PlainResetsCharacters", R"({\rtf1\b\i\fs30 a\plain b})", "[L]{b i fs30:a}b"},
        tCase{
            "SizeAndColourTable",
            R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green128\blue0;}\fs32\cf1 red\cf2 green\cf9 none\cf0\fs0 plain})",
            "[L]{fs32 #ff0000:red}{fs32 #008000:green}{fs32:none}plain"},
        tCase{"AlignmentAndIndents",
              R"({\rtf1\qc centre\par\pard\li720\ri360\fi-360 hang\par\qr right\par\qj just})",
              "[C]centre / [L li720 ri360 fi-360]hang / [R li720 ri360 fi-360]right / [J li720 ri360 "
              "fi-360]just"},
        tCase{"Windows1252Escapes", R"({\rtf1 caf\'e9 \'80 \'93q\'94 \'E9})", "[L]café € “q” é"},
        tCase{"UnicodeEscapes", R"({\rtf1 \u8364?\u1074?\uc2\u955 ab\uc0\u269 c\uc1\u-10179?\u-8704?})",
              "[L]€вλčc😀"},
        tCase{"LoneSurrogateIsReplaced", R"({\rtf1 \u-10179?x\u-8704?})", "[L]�x�"},
        tCase{"BreaksTabsAndSymbols", R"({\rtf1 a\line b\tab c \{\}\\\~d\emdash e\lquote f\rquote\-})",
              "[L]a\nb\tc {}\\\u00a0d—e‘f’"},
        tCase{"EmptyParagraphsAndEscapedNewline", "{\\rtf1 a\\par\\par b\\\nc}", "[L]a / [L] / [L]b / [L]c"},
        tCase{
            "SkippedDestinations",
            R"({\rtf1{\fonttbl{\f0\fswiss Arial;}}{\stylesheet{\s0 Normal;}}{\*\generator Writer;}{\info{\title T}})"
            R"({\*\unknowndest text{\b nested}}{\pict\pngblip 89504e47}{\object\objemb x}{\header H}{\footer F})"
            R"(shown{\unknownword kept}})",
            "[L]shownkept"},
        tCase{"HiddenText", R"({\rtf1 a{\v hidden}b})", "[L]ab"},
        tCase{
            "FieldWithLink",
            R"({\rtf1 see {\field{\*\fldinst{HYPERLINK "http://www.example.com/news"}}{\fldrslt{\ul our news}}} now})",
            "[L]see {u ->http://www.example.com/news:our news} now"},
        tCase{"FieldWithSwitchesAndBareAddress",
              R"({\rtf1{\field{\*\fldinst HYPERLINK \\o "tip" www.example.com}{\fldrslt site}}})",
              "[L]{->www.example.com:site}"},
        tCase{"FieldWithoutLinkShowsItsResult", R"({\rtf1 p{\field{\*\fldinst PAGE}{\fldrslt 3}}})", "[L]p3"},
        tCase{"LinkWithinTheDocumentIsNoLink",
              R"({\rtf1{\field{\*\fldinst HYPERLINK \\l "top"}{\fldrslt up}}})", "[L]up"},
        tCase{"TextAfterTheDocumentIgnored", R"({\rtf1 a}trailing)", "[L]a"},
        tCase{"MissingClosingBraces", R"({\rtf1 a{\b b)", "[L]a{b:b}"},
        tCase{"ExtraClosingBraces", R"({\rtf1 a}}}})", "[L]a"},
        tCase{"HugeBinSkipsToTheEnd", R"({\rtf1 a\bin999999999999999999999 xyz}b)", "[L]a"},
        tCase{"BinSkipsBraces", R"({\rtf1 a\bin3 {}}b})", "[L]ab"},
        tCase{"NegativeBinSkipsNothing", R"({\rtf1 a\bin-5 b})", "[L]ab"},
        tCase{"Depth10000", "{\\rtf1 a" + Repeat("{", 10000) + "deep" + Repeat("}", 10000) + "b}", "[L]ab"},
        tCase{"DepthWithinTheLimit", "{\\rtf1 " + Repeat("{\\b ", 50) + "x" + Repeat("}", 50) + "y}",
              "[L]{b:x}y"},
        tCase{"BadHexEscape", R"({\rtf1 a\'zz\'4)", "[L]azz4"},
        tCase{"HugeNumbersClamped", R"({\rtf1\fs99999999999999999999 a\li-99999999999 b})",
              "[L li-31680]{fs400:ab}"},
        tCase{"OverlongControlWordIgnored", "{\\rtf1 \\" + std::string(100, 'a') + " x}", "[L]x"},
        tCase{"NulAndControlBytesIgnored",
              std::string("{\\rtf1 a\0\x01\x1f"
                          "b}",
                          13),
              "[L]ab"}),
    [](const ::testing::TestParamInfo<tCase>& row) { return row.param.name; });

struct tLinkCase {
    const char* name;
    std::string text;
    std::string expected;
};
void PrintTo(const tLinkCase& row, std::ostream* out) {
    *out << row.name;
}

class WebAddressTest : public ::testing::TestWithParam<tLinkCase> {};

TEST_P(WebAddressTest, AddressesInTextBecomeLinks) {
    tRichDocument document = ReadDocument(GetParam().text);
    MarkWebAddresses(document);
    EXPECT_EQ(Describe(document), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, WebAddressTest,
    ::testing::Values(
        tLinkCase{"WebAndMail", "See www.example.com. Or (https://a.example/x?y=1), mailto:me@example.com;",
                  "[L]See {u ->www.example.com:www.example.com}. Or "
                  "({u ->https://a.example/x?y=1:https://a.example/x?y=1}), "
                  "{u ->mailto:me@example.com:mailto:me@example.com};"},
        tLinkCase{"OthersStayText",
                  "javascript:alert(1) file:///etc/passwd ftp://x.example xwww.a.com http:// www.",
                  "[L]javascript:alert(1) file:///etc/passwd ftp://x.example xwww.a.com http:// www."},
        tLinkCase{"AnyCaseAndEndsAtNonAscii", "HTTP://A.EXAMPLE/\xe9t\xe9",
                  "[L]{u ->HTTP://A.EXAMPLE/:HTTP://A.EXAMPLE/}été"},
        tLinkCase{"KeepsTheRunsFormat", R"({\rtf1{\b go www.a.com now}})",
                  "[L]{b:go }{b u ->www.a.com:www.a.com}{b: now}"},
        tLinkCase{
            "ExistingLinkStays",
            R"({\rtf1{\field{\*\fldinst HYPERLINK "https://shop.example/"}{\fldrslt www.other.example}}})",
            "[L]{->https://shop.example/:www.other.example}"},
        tLinkCase{"EveryLine", "www.a.com\r\nwww.b.com",
                  "[L]{u ->www.a.com:www.a.com} / [L]{u ->www.b.com:www.b.com}"},
        tLinkCase{"AfterPunctuationAndRunTogether", "see:www.a.com,HTTPS://b.example.a.www.c.d",
                  "[L]see:{u ->www.a.com,HTTPS://b.example.a.www.c.d:www.a.com,HTTPS://b.example.a.www.c.d}"},
        tLinkCase{"WithinWordsOrCutShort", "xmailto:a@b wwww.a.com. http:/a https:x mailto: www .www.z",
                  "[L]xmailto:a@b wwww.a.com. http:/a https:x mailto: www .{u ->www.z:www.z}"},
        tLinkCase{"ManyMarksBeforeOne", "a.b.c: d. e: . :http://x.y/z. Then.",
                  "[L]a.b.c: d. e: . :{u ->http://x.y/z:http://x.y/z}. Then."}),
    [](const ::testing::TestParamInfo<tLinkCase>& row) { return row.param.name; });

TEST(RichTextTest, PlainTextHasAParagraphPerLine) {
    EXPECT_EQ(Describe(ReadDocument("a\r\nb\rc\n\ncaf\xe9\n")), "[L]a / [L]b / [L]c / [L] / [L]café");
    EXPECT_EQ(Describe(ReadDocument("")), "[L]");
    EXPECT_EQ(Describe(ReadDocument(" {\\rtf1 x}")), "[L] {\\rtf1 x}");
}

TEST(RichTextTest, OnlyTextsStartingWithRtfAreRichText) {
    EXPECT_TRUE(IsRichText("{\\rtf1\\ansi x}"));
    EXPECT_TRUE(IsRichText("{\\rtf"));
    EXPECT_FALSE(IsRichText("{\\rt"));
    EXPECT_FALSE(IsRichText(" {\\rtf1"));
    EXPECT_FALSE(IsRichText("Hello"));
    EXPECT_FALSE(IsRichText(""));
}

TEST(RichTextTest, OutputLimitStopsReading) {
    const std::string rtf = "{\\rtf1 " + Repeat("0123456789\\par ", 1000) + "}";
    const tRichDocument full = ReadRichText(rtf);
    EXPECT_FALSE(full.truncated);
    EXPECT_EQ(full.paragraphs.size(), 1000u);
    const tRichDocument cut = ReadRichText(rtf, {100, 4096});
    EXPECT_TRUE(cut.truncated);
    EXPECT_LT(cut.paragraphs.size(), 100u);
    EXPECT_FALSE(cut.paragraphs.empty());
}

TEST(RichTextTest, OutputLimitCountsTheConvertedText) {
    const auto textBytes = [](const tRichDocument& document) {
        std::size_t bytes = 0;
        for (const tRichParagraph& paragraph : document.paragraphs)
            for (const tRichRun& run : paragraph.runs)
                bytes += run.text.size();
        return bytes;
    };
    // Each escape is one byte of Windows-1252 but two of UTF-8; a long stretch of text is one piece.
    for (const std::string& rtf :
         {"{\\rtf1 " + Repeat("\\'e9", 10000) + "}", "{\\rtf1 " + std::string(300000, 'a') + "}"}) {
        const tRichDocument cut = ReadRichText(rtf, {100, 16384});
        EXPECT_TRUE(cut.truncated);
        EXPECT_LE(textBytes(cut), 16384u);
    }
}

TEST(RichTextTest, DepthLimitIsAParameter) {
    const std::string rtf = "{\\rtf1 " + Repeat("{", 5) + "x" + Repeat("}", 5) + "}";
    EXPECT_EQ(Describe(ReadRichText(rtf, {6, 1024})), "[L]x");
    EXPECT_EQ(Describe(ReadRichText(rtf, {5, 1024})), "");
}

} // namespace
} // namespace kdr::test
