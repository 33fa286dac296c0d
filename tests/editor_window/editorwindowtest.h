#pragma once

#include "editortestenv.h"
#include "historymodel.h"
#include "mainform.h"
#include "overlayhook.h"
#include "scriptedprompt.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace kdr::test {

class EditorWindowTest : public EditorTest {
protected:
    void TearDown() override {
        m_window.reset();
        SetOverlayHook({});
        EditorTest::TearDown();
    }
    // The window as main() makes it, without the splash.
    tMainForm& Create() {
        // A pad or date popup nobody answers is escaped, as entry starts on an empty history.
        SetOverlayHook([](QWidget& overlay) { QTest::keyClick(&overlay, Qt::Key_Escape); });
        tEditorSetup setup{EditorSetup({QStringLiteral("/ns")}), NoWeb()};
        m_window = std::make_unique<tMainForm>(std::move(setup));
        QObject::connect(m_window.get(), &tMainForm::entryRequested, m_window.get(),
                         [this] { ++m_entryStarts; });
        return *m_window;
    }
    tMainForm& Started(const QStringList& arguments = {}) {
        Create().Start(arguments);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return *m_window;
    }
    QString Cell(int row, int column) const {
        return m_window->Model().data(m_window->Model().index(row, column), Qt::DisplayRole).toString();
    }
    int ColumnOf(tColType type) const {
        const tColumnList& columns = m_window->Model().Columns();
        return static_cast<int>(std::find(columns.begin(), columns.end(), type) - columns.begin());
    }
    // A real click on a column heading.
    void ClickHeading(int column) {
        QHeaderView* header = m_window->Grid()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    tScriptedPrompt m_prompt;
    std::unique_ptr<tMainForm> m_window;
    int m_entryStarts = 0;
};

} // namespace kdr::test
