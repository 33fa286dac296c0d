#pragma once

#include <QString>

class QFontMetrics;

namespace kdr {

// Breaks a plain hint into lines no wider than the width, at spaces where it can and inside a word
// too long for a line of its own. Line breaks already in the text stay.
QString WrapHint(const QString& text, const QFontMetrics& metrics, int maxWidth);

} // namespace kdr
