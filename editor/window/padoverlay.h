#pragma once

// The number pad as a child overlay over the grid cell, with an event loop of its own: a top-level
// popup cannot be placed by the program under Wayland. It paints the line and the board from
// tNumberPad and forwards every key and click to it.

#include "numberpad.h"

#include <QEventLoop>
#include <QWidget>

class QPushButton;

namespace kdr {

class tPadOverlay final : public QWidget {
    Q_OBJECT

public:
    tPadOverlay(tNumberPad& pad, QWidget* parent);

    // Placed with its top-left at the point (parent coordinates), at least the cell's width.
    tPadResult Execute(const QPoint& topLeft, int cellWidth);
    void SetBoardOpen(bool open);

    QRect LineRect() const { return {4, 4, width() - 30, 22}; }
    QRect BoardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Follow();
    void Layout();

    tNumberPad& m_pad;
    QEventLoop m_loop;
    QPushButton* m_down;
    QPushButton* m_clear;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    int m_hover = -1;
    int m_cellWidth = 0;
    int m_homeTop = 0;
};

} // namespace kdr
