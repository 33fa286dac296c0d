#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QPropertyAnimation;
class QWidget;

namespace kdr {

// Shows a window (the About box) as the start-up splash: frameless, in front, centred on its screen.
// It fades out and closes by itself after a while; a click on it keeps it open, as the window it is.
class tSplash final : public QObject {
public:
    tSplash(QWidget& window, int visibleMs = 5000, int fadeMs = 700, QObject* parent = nullptr);

    void Show();
    // The splash was clicked and stays.
    bool Kept() const { return m_kept; }
    bool Showing() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FadeOut();
    void Finish();

    QPointer<QWidget> m_window;
    Qt::WindowFlags m_flags;
    int m_fadeMs;
    QTimer m_timer;
    QPointer<QPropertyAnimation> m_fade;
    bool m_kept = false;
};

} // namespace kdr
