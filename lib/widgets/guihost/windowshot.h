#pragma once

class QString;
class QWidget;

namespace kdr {

// When KDR_WINDOW_SHOT names a folder, the program saves a picture of its main window there as
// NAME.png and the window's title as NAME.title once the window is on the screen, then ends. This is
// how the screenshots of the programs are taken on a display without anyone at it.
void ShootWindowWhenAsked(QWidget& window, const QString& name);

} // namespace kdr
