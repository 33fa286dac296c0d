#pragma once

#include <QIcon>

class QString;

namespace kdr {

// An icon drawn from an SVG file. The file is read when the icon is first drawn or asked its size,
// once for all sizes, and each size is drawn once: Qt's own SVG icon reads the file when the icon is
// made and again for every picture it draws, so an icon only a menu shows costs a read at start-up.
// Sizes keep the picture's proportions; the disabled and the other looks come from the style, as
// they do for Qt's SVG icons.
QIcon SvgIcon(const QString& file);

} // namespace kdr
