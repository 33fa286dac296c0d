#include "progresswindow.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kdr {
namespace {

using namespace Qt::StringLiterals;

TEST(ProgressWindow, ShowsWhatIsFetchedInTheDescribedWindow) {
    tProgressWindow window;
    window.InitProgress(u"Index of History Files"_s, u"kdrindex.dat"_s, 123456);
    window.ApplyColours();
    window.Show();
    window.SetPosition(1000);
    EXPECT_EQ(window.windowTitle(), u"Download Progress"_s);
    EXPECT_EQ(window.size(), QSize(451, 174));
    EXPECT_EQ(window.StateLabel()->text(), u"Downloading:"_s);
    EXPECT_EQ(window.TitleLabel()->text(), u"Index of History Files"_s);
    EXPECT_EQ(window.FileLabel()->text(), u"kdrindex.dat"_s);
    EXPECT_EQ(window.AmountLabel()->text(), u"1,000 of 123,456 bytes"_s);
    EXPECT_EQ(window.Bar()->maximum(), 123456);
    EXPECT_EQ(window.Bar()->value(), 1000);
    EXPECT_EQ(window.PauseButton()->text(), u"Pause"_s);
    EXPECT_EQ(window.CancelButton()->text(), u"Cancel"_s);
    window.SetStateText(u"Checking and Updating Newer Files ..."_s);
    EXPECT_EQ(window.StateLabel()->text(), u"Checking and Updating Newer Files ..."_s);
    window.Close();
    EXPECT_FALSE(window.isVisible());
}

TEST(ProgressWindow, ATitleTooLongLosesItsMiddleAndKeepsItWholeInTheHint) {
    tProgressWindow window;
    const QString title = u"USA History Set to /home/someone/"_s + QString(300, u'x') + u"/mx"_s;
    window.InitProgress(title, u"us0569"_s, 10);
    const QString shown = window.TitleLabel()->text();
    EXPECT_TRUE(shown.startsWith(u"USA History Set to"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(u"/mx"_s)) << shown.toStdString();
    EXPECT_LE(window.TitleLabel()->fontMetrics().horizontalAdvance(shown), window.TitleLabel()->width());
    EXPECT_EQ(window.TitleLabel()->toolTip(), title);
    EXPECT_TRUE(window.FileLabel()->toolTip().isEmpty()) << "a name that fits needs no hint";
}

TEST(ProgressWindow, NoTotalNeverMakesABusyBarAndHugeTotalsStillScale) {
    tProgressWindow window;
    window.SetInputInterval(0); // every piece shown at once
    window.InitProgress(u"t"_s, u"f"_s, 0);
    window.Show();
    window.SetPosition(0);
    EXPECT_GT(window.Bar()->maximum(), window.Bar()->minimum()) << "a range of 0..0 is Qt's busy indicator";
    EXPECT_EQ(window.AmountLabel()->text(), u"0 of 0 bytes"_s);
    window.SetPosition(4096);
    EXPECT_EQ(window.Bar()->value(), window.Bar()->maximum()) << "more than the total fills the bar";

    const qint64 huge = 6'000'000'000;
    window.InitProgress(u"t"_s, u"f"_s, huge);
    window.SetPosition(huge / 2);
    EXPECT_NEAR(double(window.Bar()->value()) / window.Bar()->maximum(), 0.5, 0.001);
    EXPECT_EQ(window.AmountLabel()->text(), u"3,000,000,000 of 6,000,000,000 bytes"_s);
    window.Close();
}

// A fast transfer's pieces reach the panel a few times a second, not at every piece; what is shown when
// the transfer waits or ends is the latest.
TEST(ProgressWindow, ShowsTheLatestPieceAFewTimesASecond) {
    tProgressWindow window;
    int barMoves = 0, amountChanges = 0, fileChanges = 0;
    QObject::connect(window.Bar(), &QProgressBar::valueChanged, &window, [&] { ++barMoves; });
    window.InitProgress(u"USA History Set"_s, u"us0569.kdr"_s, 5000);
    window.Show();
    QElapsedTimer elapsed;
    elapsed.start();
    window.SetUnitText(u"files"_s);
    QString lastFile, lastAmount;
    for (int piece = 1; piece <= 5000; ++piece) {
        window.SetFileName(u"aa%1.kdr"_s.arg(piece, 4, 10, QChar(u'0')));
        window.SetPosition(piece);
        const QString file = window.FileLabel()->text(), amount = window.AmountLabel()->text();
        fileChanges += file != lastFile;
        amountChanges += amount != lastAmount;
        lastFile = file;
        lastAmount = amount;
    }
    // At most one display per interval begun, and the first piece at once.
    const qint64 allowed = 2 + elapsed.elapsed() / 100;
    EXPECT_LE(barMoves, allowed);
    EXPECT_LE(amountChanges, allowed);
    EXPECT_LE(fileChanges, allowed);
    EXPECT_GE(barMoves, 1) << "the first piece is shown at once";

    window.Close();
    EXPECT_EQ(window.Bar()->value(), 5000);
    EXPECT_EQ(window.AmountLabel()->text(), u"5,000 of 5,000 files"_s);
    EXPECT_EQ(window.FileLabel()->text(), u"aa5000.kdr"_s);
}

TEST(ProgressWindow, PauseTurnsIntoResumeAndBack) {
    tProgressWindow window;
    window.InitProgress(u"t"_s, u"f"_s, 10);
    window.Show();
    QTest::mouseClick(window.PauseButton(), Qt::LeftButton);
    EXPECT_TRUE(window.Paused());
    EXPECT_EQ(window.PauseButton()->text(), u"Resume"_s);
    QTest::mouseClick(window.PauseButton(), Qt::LeftButton);
    EXPECT_FALSE(window.Paused());
    EXPECT_EQ(window.PauseButton()->text(), u"Pause"_s);
    EXPECT_FALSE(window.Cancelled());
    window.Close();
}

TEST(ProgressWindow, EscPressesCancelInsteadOfClosing) {
    tProgressWindow window;
    window.InitProgress(u"t"_s, u"f"_s, 10);
    window.Show();
    QTest::mouseClick(window.PauseButton(), Qt::LeftButton);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.Cancelled());
    EXPECT_FALSE(window.Paused()) << "Cancel ends a pause";
    EXPECT_EQ(window.PauseButton()->text(), u"Pause"_s);
    EXPECT_TRUE(window.isVisible()) << "the owner closes the window once the transfer stopped";
    window.Close();
}

TEST(ProgressWindow, TheCloseButtonCancelsAndHidesOnceThenIsRefused) {
    tProgressWindow window;
    window.InitProgress(u"t"_s, u"f"_s, 10);
    window.Show();
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(window.Cancelled());
    EXPECT_FALSE(window.isVisible());
    window.show();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    window.Close();
    EXPECT_FALSE(window.isVisible()) << "the owner's close always succeeds";
}

} // namespace
} // namespace kdr
