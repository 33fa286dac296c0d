#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kdr {

// 8-bit texts on disk are Windows-1252; these carry them to and from Qt's Unicode strings.
QString FromCp1252(QByteArrayView bytes);
// Characters Windows-1252 cannot hold become '?'.
QByteArray ToCp1252(const QString& text);

} // namespace kdr
