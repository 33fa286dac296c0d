/*
 * Lends a window splash flags, then waits for whichever comes first: the timer, which leads
 * through FadeOut to Finish, or a click, which stops both timer and fade. The window belongs to
 * someone else and may be destroyed meanwhile, so the later steps test the pointer first.
 */
#include "splash.h"

#include <QApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWidget>

namespace kdr {

tSplash::tSplash(QWidget& window, int visibleMs, int fadeMs, QObject* parent)
    : QObject(parent), m_window(&window), m_flags(window.windowFlags()), m_fadeMs(fadeMs) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(visibleMs);
    connect(&m_timer, &QTimer::timeout, this, &tSplash::FadeOut);
}

void tSplash::Show() {
    m_kept = false;
    // Changing the flags hides a window, hence the show() further down.
    m_window->setWindowFlags(m_flags | Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_window->adjustSize();
    if (const QScreen* screen = m_window->screen())
        m_window->move(screen->availableGeometry().center() - m_window->rect().center());
    m_window->setWindowOpacity(1.0);
    m_window->show();
    m_window->raise();
    // Installed on the application because a click usually lands on a child of the window, not on
    // the window itself.
    qApp->installEventFilter(this);
    m_timer.start();
}

bool tSplash::Showing() const {
    return m_window != nullptr && m_window->isVisible();
}

bool tSplash::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && m_window != nullptr &&
        static_cast<QWidget*>(watched)->window() == m_window) {
        m_kept = true;
        m_timer.stop();
        // Deleting a running animation does not emit finished, so Finish is not called and the
        // window stays; without a fade the pointer is null and this does nothing.
        delete m_fade;
        m_window->setWindowOpacity(1.0);
        qApp->removeEventFilter(this);
    }
    return false;
}

void tSplash::FadeOut() {
    if (m_window == nullptr || m_kept) return;
    if (m_fadeMs <= 0) {
        Finish();
        return;
    }
    m_fade = new QPropertyAnimation(m_window, "windowOpacity", this);
    m_fade->setDuration(m_fadeMs);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    connect(m_fade, &QPropertyAnimation::finished, this, &tSplash::Finish);
    m_fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void tSplash::Finish() {
    // Before the null test, so the filter goes even when the window is gone.
    qApp->removeEventFilter(this);
    if (m_window == nullptr) return;
    m_window->hide();
    // Shown again later, it is the plain window it was.
    m_window->setWindowFlags(m_flags);
    m_window->setWindowOpacity(1.0);
}

} // namespace kdr
