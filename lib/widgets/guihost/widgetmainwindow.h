#pragma once

#include "guihost.h"

class QWidget;

namespace kdr {

// A program's main window as the base data restores, fits and saves it. Bounds are the window's
// client area on the screen; a maximised window gives the bounds it returns to.
class tWidgetMainWindow final : public tMainWindow {
public:
    explicit tWidgetMainWindow(QWidget& window) : m_window(window) {}

    bool IsSizeable() const override;
    tFormBounds Bounds() const override;
    void SetBounds(const tFormBounds& bounds) override;
    int MinWidth() const override;
    int MinHeight() const override;
    tScreenMetrics Screen() const override;
    tWorkArea WorkArea() const override;

private:
    QWidget& m_window;
};

} // namespace kdr
