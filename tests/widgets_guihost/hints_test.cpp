#include "hinttext.h"
#include "testenv.h"
#include "widgetguihost.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>
#include <gtest/gtest.h>

namespace kdr {
namespace {

using namespace Qt::StringLiterals;

int WidestLine(const QString& text, const QFontMetrics& metrics) {
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

TEST(HintText, WrapsAtSpacesWithinTheWidthAndKeepsLineBreaks) {
    const QFontMetrics metrics(QFont(u"Tahoma"_s, 12));
    const int width = metrics.horizontalAdvance(u"Standard deviation of"_s);
    const QString hint = u"Standard deviation of the numbers in this drawing\nRange 1 to 10"_s;
    const QString wrapped = WrapHint(hint, metrics, width);
    EXPECT_LE(WidestLine(wrapped, metrics), width);
    EXPECT_TRUE(wrapped.startsWith(u"Standard deviation of\n"_s)) << wrapped.toStdString();
    EXPECT_TRUE(wrapped.endsWith(u"\nRange 1 to 10"_s)) << wrapped.toStdString();
    QString joined = wrapped;
    EXPECT_EQ(joined.replace(u'\n', u' '), QString(hint).replace(u'\n', u' ')) << "no word lost";

    EXPECT_EQ(WrapHint(u"short"_s, metrics, 1000), u"short"_s);
}

TEST(HintText, AWordTooLongIsCutAndANarrowWidthStillMovesOn) {
    const QFontMetrics metrics(QFont(u"Tahoma"_s, 12));
    const QString word = u"abcdefghijklmnopqrstuvwxyz"_s;
    const int width = metrics.horizontalAdvance(u"abcdefgh"_s);
    const QString wrapped = WrapHint(word, metrics, width);
    EXPECT_LE(WidestLine(wrapped, metrics), width);
    EXPECT_EQ(QString(wrapped).remove(u'\n'), word);
    EXPECT_EQ(WrapHint(u"abc"_s, metrics, 0), u"a\nb\nc"_s) << "one character a line at least";
}

class Hints : public ::testing::Test {
protected:
    void SetUp() override {
        widget.setToolTip(u"The sum of the drawing's main numbers, compared with every drawing in the "
                          u"statistics range of this history file"_s);
        widget.resize(200, 100);
        widget.show();
    }
    void TearDown() override { QToolTip::hideText(); }
    void Hover() {
        QHelpEvent event(QEvent::ToolTip, QPoint(10, 10), widget.mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(&widget, &event);
    }
    QWidget widget;
};

TEST_F(Hints, ShowWhiteTahomaOnNavyAndRestoreTheLookAfterwards) {
    const QPalette before = QToolTip::palette();
    const QFont beforeFont = QToolTip::font();
    {
        tWidgetGuiHost host(u":/help/testhelp.html"_s);
        host.InitHints();
        EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0, 0, 128));
        EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText), QColor(Qt::white));
        EXPECT_EQ(QToolTip::font().family(), u"Tahoma"_s);
        EXPECT_EQ(QToolTip::font().pointSize(), 12);
    }
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), before.color(QPalette::ToolTipBase));
    EXPECT_EQ(QToolTip::font(), beforeFont);
}

TEST_F(Hints, ThePauseReachesTheStyleEveryWidgetAsks) {
    tWidgetGuiHost host(u":/help/testhelp.html"_s);
    host.InitHints();
    host.SetHintPause(800);
    EXPECT_EQ(widget.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, &widget), 800);
    host.SetHintPause(200);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 200);
    host.SetHintHidePause(15000);
    EXPECT_EQ(host.HintHidePause(), 15000);
}

TEST_F(Hints, AreWrappedAtAFifthOfTheScreenAndCanBeSwitchedOff) {
    tWidgetGuiHost host(u":/help/testhelp.html"_s);
    host.InitHints();
    Hover();
    ASSERT_TRUE(QToolTip::isVisible());
    const int fifth = widget.screen()->geometry().width() / 5;
    EXPECT_EQ(QToolTip::text(), WrapHint(widget.toolTip(), QFontMetrics(QToolTip::font()), fifth));
    EXPECT_TRUE(QToolTip::text().contains(u'\n'));

    host.SetShowHints(false);
    ASSERT_TRUE(test::WaitUntil([] { return !QToolTip::isVisible(); })) << "the hint goes";
    Hover();
    EXPECT_FALSE(QToolTip::isVisible());
    host.SetShowHints(true);
    Hover();
    EXPECT_TRUE(QToolTip::isVisible());
}

} // namespace
} // namespace kdr
