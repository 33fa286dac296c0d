#include "help.h"

#include "helpwindow.h"

#include <QApplication>
#include <QKeyEvent>

namespace kdr {

namespace {

constexpr char kContextProperty[] = "kdrHelpContext";

} // namespace

void SetHelpContext(QWidget* widget, int context) {
    widget->setProperty(kContextProperty, context != 0 ? QVariant(context) : QVariant());
}

int HelpContextOf(const QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget())
        if (const QVariant context = widget->property(kContextProperty); context.isValid())
            return context.toInt();
    return 0;
}

tHelp::tHelp(QString document, QObject* parent) : QObject(parent), m_document(std::move(document)) {
    qApp->installEventFilter(this);
}

tHelp::~tHelp() {
    delete m_window;
}

void tHelp::ShowContents() {
    ShowContext(0);
}

void tHelp::ShowContext(int context) {
    if (m_window == nullptr) m_window = new tHelpWindow;
    m_window->ShowAt(m_document, context != 0 ? QString::number(context) : QString());
}

void tHelp::Close() {
    if (m_window != nullptr) m_window->close();
}

bool tHelp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
        !watched->isWidgetType())
        return false;
    const auto* target = static_cast<QWidget*>(watched);
    if (m_window != nullptr && target->window() == m_window) return false;
    // Key presses go to the focused widget.
    ShowContext(HelpContextOf(target));
    return true;
}

} // namespace kdr
