/*
 * Drives the text viewer as a real window: resizing, keys, the OK button, the clipboard and
 * placement over an owner. The tests show the viewer, wait until it is exposed so that its size is
 * settled, act on it and then read the text back from Memo. LineWidth gives the number of
 * characters per line that the text was wrapped to. Loading a text from disk is tested without a
 * window.
 */
#include "testenv.h"
#include "textviewer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace kdr::test {
namespace {

using namespace Qt::StringLiterals;

// The bullet is long enough to wrap in a narrow window, and the indented line below it belongs to
// the same paragraph.
const QString kNotes =
    u"Release 2.0\n  * The grid shows the sum of every drawing and the gaps between them.\n"
    u"    Sorting keeps the selection.\n\nRelease 1.0\nFirst release."_s;

int LongestLine(const QString& text) {
    int longest = 0;
    for (const QString& line : text.split(u'\n'))
        longest = std::max(longest, static_cast<int>(line.size()));
    return longest;
}

class TextViewerTest : public PlatformTest {};

// The text must be wrapped anew from the original on each resize. Wrapping the lines already shown
// would keep the narrow breaks, and the last check would fail.
TEST_F(TextViewerTest, NarrowingRewrapsAndWideningRestores) {
    tTextViewer viewer(nullptr, u"What's New"_s, kNotes);
    viewer.resize(1000, 400);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    const QString wide = viewer.Memo()->toPlainText();
    EXPECT_LE(LongestLine(wide), viewer.LineWidth());
    EXPECT_GT(viewer.LineWidth(), 40);

    viewer.resize(260, 400);
    // Lets pending resize and layout events run before the text is read.
    QCoreApplication::processEvents();
    const QString narrow = viewer.Memo()->toPlainText();
    // The bullet's further lines have four blanks and at least one letter. At a width of 4 or less
    // they would overrun it, and the next check would mean nothing.
    ASSERT_GT(viewer.LineWidth(), 4);
    EXPECT_LE(LongestLine(narrow), viewer.LineWidth());
    EXPECT_GT(narrow.count(u'\n'), wide.count(u'\n'));
    // The bullet's further lines hang under its text.
    const QStringList lines = narrow.split(u'\n');
    // Keeps the indexing below within the list.
    ASSERT_GT(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(u"  * The"_s));
    EXPECT_TRUE(lines[2].startsWith(u"    "_s) && lines[2][4].isLetter()) << lines[2].toStdString();

    viewer.resize(1000, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(viewer.Memo()->toPlainText(), wide);
}

TEST_F(TextViewerTest, WindowNarrowerThanOneCharacterStillShowsTheText) {
    tTextViewer viewer(nullptr, u"Notes"_s, u"abc def"_s);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    QPlainTextEdit* memo = viewer.Memo();
    // Leaves about two pixels for text once the scroll bar and both frame sides are taken off,
    // less than one character needs.
    memo->setFixedWidth(memo->verticalScrollBar()->sizeHint().width() + 2 * memo->frameWidth() + 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(viewer.LineWidth(), 0);
    // Even at width 0 each line takes one character, and the blank is dropped at the cut.
    EXPECT_EQ(viewer.Memo()->toPlainText(), u"a\nb\nc\nd\ne\nf"_s);
}

TEST_F(TextViewerTest, MissingFileShowsAnEmptyViewer) {
    EXPECT_TRUE(LoadViewerText(Path(u"missing.txt"_s)).isEmpty());
    // The bytes e9, 93 and 94 are é and the curly quotes in Windows-1252. The line ending must
    // come through loading unchanged.
    ASSERT_TRUE(WriteFile(Path(u"notes.txt"_s), "Caf\xe9 \x93quoted\x94\r\n"));
    EXPECT_EQ(LoadViewerText(Path(u"notes.txt"_s)), u"Café “quoted”\r\n"_s);
}

// The viewer takes the owner's top left corner and height, frame included. Its width may be larger
// than the owner's, so that check is only a lower bound.
TEST_F(TextViewerTest, OwnerGivesPlaceAndSize) {
    QWidget owner;
    owner.setGeometry(100, 120, 900, 500);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    tTextViewer viewer(&owner, u"Drawfetch Release Notes"_s, kNotes);
    EXPECT_EQ(viewer.windowTitle(), u"Drawfetch Release Notes"_s);
    EXPECT_EQ(viewer.pos(), owner.frameGeometry().topLeft());
    EXPECT_EQ(viewer.height(), owner.frameGeometry().height());
    EXPECT_GE(viewer.width(), owner.frameGeometry().width());
}

TEST_F(TextViewerTest, KeysAndOkClose) {
    struct tCloser {
        const char* name;
        std::function<void(tTextViewer&)> close;
    };
    // Escape goes to the text box, not to the dialog, so the key must find its way from there to
    // close the window.
    const tCloser closers[] = {
        {"Escape", [](tTextViewer& v) { QTest::keyClick(v.Memo(), Qt::Key_Escape); }},
        {"OK", [](tTextViewer& v) { QTest::mouseClick(v.OkButton(), Qt::LeftButton); }},
    };
    for (const tCloser& closer : closers) {
        tTextViewer viewer(nullptr, u"Notes"_s, kNotes);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        // The spy must exist before the closing action, or it would miss the signal. A count of 1
        // also rules out closing twice.
        QSignalSpy finished(&viewer, &QDialog::finished);
        closer.close(viewer);
        EXPECT_EQ(finished.count(), 1) << closer.name;
        EXPECT_FALSE(viewer.isVisible()) << closer.name;
    }
}

TEST_F(TextViewerTest, SelectAllAndCopyReachTheClipboard) {
    tTextViewer viewer(nullptr, u"Notes"_s, u"Release 1.0"_s);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    viewer.Memo()->setFocus();
    // Cleared first, so that text left from before cannot make the last check pass.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(viewer.Memo(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(viewer.Memo()->textCursor().selectedText(), u"Release 1.0"_s);
    QTest::keyClick(viewer.Memo(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Release 1.0"_s);
}

} // namespace
} // namespace kdr::test
