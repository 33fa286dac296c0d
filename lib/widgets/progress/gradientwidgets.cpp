#include "gradientwidgets.h"

#include <QLinearGradient>
#include <QPainter>

namespace kdr {

namespace {

QLinearGradient Fade(const QRect& area, const QColor& top, const QColor& bottom) {
    QLinearGradient fade(area.topLeft(), area.bottomLeft());
    fade.setColorAt(0, top);
    fade.setColorAt(1, bottom);
    return fade;
}

} // namespace

tGradientPanel::tGradientPanel(const QColor& top, const QColor& bottom, QWidget* parent)
    : QWidget(parent), m_top(top), m_bottom(bottom) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void tGradientPanel::SetColours(const QColor& top, const QColor& bottom) {
    m_top = top;
    m_bottom = bottom;
    update();
}

void tGradientPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Fade(rect(), m_top, m_bottom));
}

tGradientButton::tGradientButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setAutoDefault(false);
}

void tGradientButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor red(255, 0, 0), black(0, 0, 0);
    const bool down = isDown();
    painter.setPen(black);
    painter.setBrush(Fade(rect(), down ? black : red, down ? red : black));
    painter.drawRoundedRect(area, 8, 8);
    painter.setPen(isEnabled() ? QColor(Qt::white) : QColor(Qt::gray));
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus()) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area.adjusted(3, 3, -3, -3), 6, 6);
    }
}

} // namespace kdr
