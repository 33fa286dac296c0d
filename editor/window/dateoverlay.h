#pragma once

// The date popup as a child overlay over the grid cell, with an event loop of its own.

#include <QDate>
#include <QEventLoop>
#include <QWidget>
#include <optional>

class QDateEdit;

namespace kdr {

class tDateOverlay final : public QWidget {
    Q_OBJECT

public:
    tDateOverlay(const QString& displayFormat, QWidget* parent);

    // No value when cancelled.
    std::optional<QDate> Execute(const QDate& date, const QPoint& topLeft);
    QDateEdit* Picker() const { return m_picker; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Finish(bool accepted);

    QDateEdit* m_picker;
    QEventLoop m_loop;
    bool m_accepted = false;
    bool m_done = false;
};

} // namespace kdr
