#include "dateoverlay.h"

#include "overlayhook.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kdr {

tDateOverlay::tDateOverlay(const QString& displayFormat, QWidget* parent)
    : QWidget(parent), m_picker(new QDateEdit(this)) {
    setObjectName(u"DateForm"_s);
    setAutoFillBackground(true);
    m_picker->setCalendarPopup(true);
    m_picker->setDisplayFormat(displayFormat);
    auto* ok = new QPushButton(u"OK"_s, this);
    auto* cancel = new QPushButton(u"Cancel"_s, this);
    ok->setDefault(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_picker);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, [this] { Finish(true); });
    connect(cancel, &QPushButton::clicked, this, [this] { Finish(false); });
    // Choosing a day in the calendar is the answer.
    connect(m_picker->calendarWidget(), &QCalendarWidget::clicked, this, [this] { Finish(true); });
}

std::optional<QDate> tDateOverlay::Execute(const QDate& date, const QPoint& topLeft) {
    m_picker->setDate(date);
    m_accepted = false;
    m_done = false;
    adjustSize();
    move(topLeft);
    show();
    raise();
    m_picker->setFocus();
    RunOverlayHook(*this);
    if (!m_done) m_loop.exec();
    hide();
    if (!m_accepted) return std::nullopt;
    return m_picker->date();
}

void tDateOverlay::Finish(bool accepted) {
    if (m_done) return;
    m_accepted = accepted;
    m_done = true;
    m_loop.quit();
}

void tDateOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return Finish(false);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return Finish(true);
    QWidget::keyPressEvent(event);
}

} // namespace kdr
