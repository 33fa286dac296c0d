#include "editorwindowtest.h"
#include "padoverlay.h"
#include "rangedialog.h"

#include <QAction>
#include <QClipboard>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <deque>

namespace kdr::test {
namespace {

using namespace Qt::StringLiterals;

class EditingTest : public EditorWindowTest {
protected:
    // Each pad or date popup that opens takes the next script of keys, then Escape, which does
    // nothing to a pad the keys ended already: a script that falls short cannot hang the test.
    void Script(std::deque<QString> scripts) {
        m_scripts = std::move(scripts);
        SetOverlayHook([this](QWidget& overlay) {
            ++m_opened;
            const QString keys = m_scripts.empty() ? QString() : m_scripts.front();
            if (!m_scripts.empty()) m_scripts.pop_front();
            if (keys == u"<"_s)
                QTest::keyClick(&overlay, Qt::Key_Backspace);
            else
                QTest::keyClicks(&overlay, keys);
            QTest::keyClick(&overlay, Qt::Key_Escape);
        });
    }
    QAction* Action(const QString& name) const { return m_window->findChild<QAction*>(name); }

    std::deque<QString> m_scripts;
    int m_opened = 0;
};

TEST_F(EditingTest, ThreeDrawingsTypedThroughThePadAreSaved) {
    const QString path = WriteGame(u"em0649.kdr"_s, Game{}, {}, "Empty");
    Started({path});
    ASSERT_EQ(m_window->Document().History().DrawCount(), 0);
    // The third line misses a number, so Escape removes that drawing only.
    Script({u"010203040506"_s, u"07-08-09-10-11-12"_s, u"4948474645\r"_s});
    Action(u"acAdd"_s)->trigger();
    ASSERT_EQ(m_window->Document().History().DrawCount(), 2);
    EXPECT_EQ(m_opened, 3);
    EXPECT_TRUE(m_window->windowTitle().contains(u"*"_s));
    ASSERT_TRUE(m_window->Document().Save());

    tKdr saved;
    ASSERT_TRUE(saved.LoadFromFile(path.toStdString(), true));
    ASSERT_EQ(saved.DrawCount(), 2);
    EXPECT_EQ(saved.NumbersText(1), "01-02-03-04-05-06");
    EXPECT_EQ(saved.NumbersText(2), "07-08-09-10-11-12");
    EXPECT_EQ(saved.DrawDate(2) - saved.DrawDate(1), 7);
}

TEST_F(EditingTest, UndoAndRedoWithTheKeys) {
    const QString path = WriteGame(u"tw0649.kdr"_s, Game{}, {{2020, 1, 1, {1, 2, 3, 4, 5, 6}}}, "Two");
    Started({path});
    Script({u"111213141516"_s});
    Action(u"acAdd"_s)->trigger();
    ASSERT_EQ(m_window->Document().History().DrawCount(), 2);
    QTest::keyClick(m_window->Grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_window->Document().History().DrawCount(), 1);
    EXPECT_FALSE(m_window->windowTitle().contains(u"*"_s));
    QTest::keyClick(m_window->Grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_window->Document().History().DrawCount(), 2);
    EXPECT_EQ(m_window->Document().History().NumbersText(2), "11-12-13-14-15-16");
    EXPECT_TRUE(m_window->windowTitle().contains(u"*"_s));
}

TEST_F(EditingTest, PlusAndMinusOnADateAreOneStep) {
    const QString path = WriteGame(u"tw0649.kdr"_s, Game{}, {{2020, 12, 31, {1, 2, 3, 4, 5, 6}}}, "Two");
    Started({path});
    QTableView* grid = m_window->Grid();
    grid->setCurrentIndex(m_window->Model().index(0, ColumnOf(tColType::ctDate)));
    QTest::keyClicks(grid, u"+++"_s);
    EXPECT_EQ(m_window->Document().History().DrawDate(1), ToDayNumber(2021, 1, 3));
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_window->Document().History().DrawDate(1), ToDayNumber(2020, 12, 31));
}

TEST_F(EditingTest, BackspaceStepsBackToTheDatePopup) {
    const QString path = WriteGame(u"tw0649.kdr"_s, Game{}, {{2020, 1, 1, {1, 2, 3, 4, 5, 6}}}, "Two");
    Started({path});
    Script({u"<"_s, u"\r"_s});
    Action(u"acAdd"_s)->trigger();
    // Backspace in the empty pad, the date popup opened and was accepted, then the pad again escaped.
    EXPECT_EQ(m_opened, 3);
    EXPECT_EQ(m_window->Document().History().DrawCount(), 1);
}

TEST_F(EditingTest, PasteAppendsAllOrNothingAndOneUndoRemovesThem) {
    const QString path = WriteGame(u"tw0649.kdr"_s, Game{}, {{2020, 1, 1, {1, 2, 3, 4, 5, 6}}}, "Two");
    Started({path});
    QTableView* grid = m_window->Grid();
    QGuiApplication::clipboard()->setText(u"2020-01-08,1,2,3,4,5,6\n2020-01-15,1,2,3,4,5,60\n"_s);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_window->Document().History().DrawCount(), 1);
    ASSERT_EQ(m_prompt.shown.size(), 1U);
    EXPECT_EQ(m_prompt.shown[0].content,
              u"Line 2: the number \"60\" lies outside 1..49.\nNo drawing was added."_s);

    QGuiApplication::clipboard()->setText(u"1/8/2020\t7\t8\t9\t10\t11\t12\n2020-01-15,13,14,15,16,17,18\n"_s);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(m_window->Document().History().DrawCount(), 3);
    grid->selectRow(1);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"2020-01-08,7,8,9,10,11,12\n"_s);
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_window->Document().History().DrawCount(), 1);
}

TEST_F(EditingTest, RangeDialogFieldsAndResult) {
    tKdr history;
    BuildLoaded(history, Game{.bonusCount = 1, .betSize = 1},
                Schedule(2020, 1, 1, 1000, {0, 1, 2, 3, 4, 5, 6}));
    history.AddEntry(ToDayNumber(2021, 1, 1), 59);
    history.SetRangeStart(-500);
    history.SetRangeStop(900);
    const tDateTexts dates = PinnedDates();
    tRangeDialog dialog(history, dates, false, nullptr);
    EXPECT_EQ(dialog.StartField()->text(), u"-500"_s);
    EXPECT_EQ(dialog.findChild<QDateEdit*>()->date(), ToQDate(history.DrawDate(500)));
    ASSERT_EQ(dialog.Layout()->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.Layout()->topLevelItem(1)->text(2), u"6/59 + b"_s);

    dialog.StopField()->selectAll();
    QTest::keyClicks(dialog.StopField(), u"5000"_s);
    EXPECT_EQ(dialog.StopField()->text(), u"1000"_s);
    dialog.StartField()->selectAll();
    QTest::keyClicks(dialog.StartField(), u"800"_s);
    dialog.StopField()->selectAll();
    QTest::keyClicks(dialog.StopField(), u"200"_s);
    EXPECT_EQ(dialog.Result(), (std::pair<int, int>{200, 800}));

    dialog.Layout()->setCurrentItem(dialog.Layout()->topLevelItem(0));
    EXPECT_EQ(dialog.StartField()->text(), u"1"_s);
    EXPECT_EQ(dialog.StopField()->text(), u"366"_s);
    EXPECT_EQ(tRangeDialog(history, dates, true, nullptr).windowTitle(), u"Pick Range to Delete"_s);
}

} // namespace
} // namespace kdr::test
