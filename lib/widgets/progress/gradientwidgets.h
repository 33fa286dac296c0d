#pragma once

#include <QColor>
#include <QPushButton>
#include <QWidget>

namespace kdr {

// A panel filled from top to bottom with a fading colour. Painted by hand: style sheets would be
// worked through at every repaint of a transfer's position.
class tGradientPanel final : public QWidget {
public:
    tGradientPanel(const QColor& top, const QColor& bottom, QWidget* parent);
    void SetColours(const QColor& top, const QColor& bottom);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_top;
    QColor m_bottom;
};

// A rounded button in white bold text on red fading to black, the fade reversed while pressed.
class tGradientButton final : public QPushButton {
public:
    tGradientButton(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kdr
