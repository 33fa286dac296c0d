#include "inputdialog.h"
#include "widgetprompt.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace kdr {
namespace {

using namespace Qt::StringLiterals;

tInputQuestion Question(tInputKind kind) {
    tInputQuestion question;
    question.title = u"Go to Record Number"_s;
    question.instruction = u"Enter desired record number:"_s;
    question.kind = kind;
    return question;
}

TEST(InputDialog, ATypedTextReplacesTheInitialOneAndEnterAccepts) {
    tInputQuestion question = Question(tInputKind::Text);
    question.text = u"17"_s;
    tInputDialog dialog(question);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Go to Record Number"_s);
    EXPECT_EQ(dialog.findChild<QLabel*>(u"instruction"_s)->text(), u"Enter desired record number:"_s);
    EXPECT_EQ(dialog.NumberEditor(), nullptr);
    EXPECT_EQ(dialog.DateEditor(), nullptr);
    ASSERT_NE(dialog.TextEditor(), nullptr);
    EXPECT_EQ(dialog.TextEditor()->text(), u"17"_s);
    QTest::keyClicks(dialog.TextEditor(), u"250x"_s);
    QTest::keyClick(dialog.TextEditor(), Qt::Key_Return);
    const tInputAnswer answer = dialog.Answer();
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.text, u"250x"_s) << "the caller parses the text";
}

TEST(InputDialog, EscCancelsAndTheTypedValueIsNotAccepted) {
    tInputDialog dialog(Question(tInputKind::Text));
    dialog.show();
    QTest::keyClicks(dialog.TextEditor(), u"9"_s);
    QTest::keyClick(dialog.TextEditor(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Answer().accepted);
}

TEST(InputDialog, ANumberStaysInItsRange) {
    tInputQuestion question = Question(tInputKind::Number);
    question.number = 4;
    question.minimum = 1;
    question.maximum = 10;
    tInputDialog dialog(question);
    dialog.show();
    ASSERT_NE(dialog.NumberEditor(), nullptr);
    EXPECT_EQ(dialog.NumberEditor()->value(), 4);
    QTest::keyClicks(dialog.NumberEditor(), u"12"_s); // the 2 would leave the range
    QTest::keyClick(dialog.NumberEditor(), Qt::Key_Up);
    QTest::keyClick(dialog.NumberEditor(), Qt::Key_Return);
    EXPECT_TRUE(dialog.Answer().accepted);
    EXPECT_EQ(dialog.Answer().number, 2);
}

TEST(InputDialog, ADateShowsInTheGivenFormatWithinItsBounds) {
    tInputQuestion question = Question(tInputKind::Date);
    question.dateFormat = u"MM/dd/yyyy"_s;
    question.date = QDate(2026, 1, 10);
    question.maximumDate = QDate(2026, 2, 15);
    tInputDialog dialog(question);
    dialog.show();
    ASSERT_NE(dialog.DateEditor(), nullptr);
    EXPECT_EQ(dialog.DateEditor()->text(), u"01/10/2026"_s);
    QTest::keyClick(dialog.DateEditor(), Qt::Key_Up); // the month
    QTest::keyClick(dialog.DateEditor(), Qt::Key_Return);
    EXPECT_TRUE(dialog.Answer().accepted);
    EXPECT_EQ(dialog.Answer().date, QDate(2026, 2, 10));

    question.date = QDate(2026, 3, 1);
    tInputDialog late(question);
    EXPECT_EQ(late.DateEditor()->text(), u"02/15/2026"_s) << "a start beyond the last date allowed";
}

TEST(WidgetPrompt, AsksThroughTheInputDialog) {
    tWidgetPrompt prompt;
    QTimer::singleShot(0, qApp, [] {
        auto* dialog = dynamic_cast<tInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->NumberEditor(), u"8"_s);
        QTest::keyClick(dialog->NumberEditor(), Qt::Key_Enter);
    });
    EXPECT_EQ(CurrentPrompt().AskNumber(u"t"_s, u"How many?"_s, 1, 0, 100), 8);

    QTimer::singleShot(0, qApp, [] {
        auto* dialog = dynamic_cast<tInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->close();
    });
    EXPECT_EQ(CurrentPrompt().AskText(u"New Location"_s, u"Enter a new location"_s), std::nullopt);
}

} // namespace
} // namespace kdr
