#pragma once

// The Range of Drawings dialog: a span of drawings by number or date, with the structure changes
// listed as ready-made spans. Titled "Pick Range to Delete" when it chooses drawings to delete.

#include "rangevalues.h"

#include <QDialog>
#include <optional>
#include <utility>

class QDateEdit;
class QLineEdit;
class QTreeWidget;

namespace kdr {

class tDateTexts;

class tRangeDialog final : public QDialog {
    Q_OBJECT

public:
    tRangeDialog(tKdr& history, const tDateTexts& dates, bool deleteMode, QWidget* parent = nullptr);

    // The chosen start and stop (start may be -K); no value when cancelled or unusable.
    std::optional<std::pair<int, int>> Result() const;
    static std::optional<std::pair<int, int>> Execute(tKdr& history, const tDateTexts& dates, bool deleteMode,
                                                      QWidget* parent);

    QLineEdit* StartField() const { return m_start; }
    QLineEdit* StopField() const { return m_stop; }
    QTreeWidget* Layout() const { return m_layout; }

private:
    void StartTyped();
    void StopTyped();
    void PickerChanged(QDateEdit* picker, QLineEdit* field);
    void ShowDrawing(QDateEdit* picker, int drawing);

    tKdr& m_history;
    tRangeValues m_values;
    QTreeWidget* m_layout;
    QLineEdit* m_start;
    QLineEdit* m_stop;
    QDateEdit* m_startDate;
    QDateEdit* m_stopDate;
    bool m_updating = false;
};

} // namespace kdr
