#include "widgetmainwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kdr {

namespace {

const QScreen* ScreenOf(const QWidget& window) {
    const QScreen* screen = window.screen();
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

} // namespace

bool tWidgetMainWindow::IsSizeable() const {
    return m_window.minimumSize() != m_window.maximumSize() &&
           !m_window.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
}

tFormBounds tWidgetMainWindow::Bounds() const {
    const bool maximised = m_window.isMaximized();
    const QRect area = maximised ? m_window.normalGeometry() : m_window.geometry();
    return {area.left(), area.top(), area.width(), area.height(), maximised};
}

void tWidgetMainWindow::SetBounds(const tFormBounds& bounds) {
    m_window.setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    const Qt::WindowStates state = m_window.windowState();
    m_window.setWindowState(bounds.maximised ? state | Qt::WindowMaximized : state & ~Qt::WindowMaximized);
}

int tWidgetMainWindow::MinWidth() const {
    return m_window.minimumWidth();
}

int tWidgetMainWindow::MinHeight() const {
    return m_window.minimumHeight();
}

tScreenMetrics tWidgetMainWindow::Screen() const {
    const QScreen* screen = ScreenOf(m_window);
    if (screen == nullptr) return {};
    return {screen->size().width(), screen->size().height(), qRound(screen->logicalDotsPerInch())};
}

tWorkArea tWidgetMainWindow::WorkArea() const {
    const QScreen* screen = ScreenOf(m_window);
    if (screen == nullptr) return {};
    const QRect area = screen->availableGeometry();
    return {area.left(), area.top(), area.width(), area.height()};
}

} // namespace kdr
