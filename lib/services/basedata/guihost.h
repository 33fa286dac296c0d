#pragma once

// What the base data asks of the GUI. The library has no windows of its own: the programs implement
// these interfaces over their widgets, and a test or a command-line tool passes fakes or none.

#include "config.h"

#include <QString>

namespace kdr {

// A screen area in pixels.
struct tWorkArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The program's main window.
class tMainWindow {
public:
    virtual ~tMainWindow() = default;
    // Only a window the user can resize keeps its bounds from run to run.
    virtual bool IsSizeable() const = 0;
    virtual tFormBounds Bounds() const = 0;
    virtual void SetBounds(const tFormBounds& bounds) = 0;
    // The window's minimum size; 0 where it has none.
    virtual int MinWidth() const = 0;
    virtual int MinHeight() const = 0;
    virtual tScreenMetrics Screen() const = 0;
    // The work area of the monitor that shows the window.
    virtual tWorkArea WorkArea() const = 0;
};

// The application-wide tooltip hints and the help viewer.
class tGuiHost {
public:
    virtual ~tGuiHost() = default;
    // Hints show white 12-point "Tahoma" on navy, each wrapped at a fifth of the screen width.
    virtual void InitHints() = 0;
    // The delay before a hint shows.
    virtual void SetHintPause(int milliseconds) = 0;
    // How long a hint stays visible.
    virtual void SetHintHidePause(int milliseconds) = 0;
    virtual void SetShowHints(bool show) = 0;
    // Shows the help file's table of contents; a missing file is the viewer's to report.
    virtual void ShowHelpContents(const QString& helpFile) = 0;
    // Closes every window the help viewer opened.
    virtual void CloseHelp() = 0;
};

} // namespace kdr
