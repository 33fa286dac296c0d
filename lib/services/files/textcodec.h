#pragma once

#include <QByteArray>
#include <QString>

namespace kdr {

// 8-bit texts on disk are Windows-1252; these carry them to and from Qt's Unicode strings.
QString FromCp1252(const QByteArray& bytes);
// Characters Windows-1252 cannot hold become '?'.
QByteArray ToCp1252(const QString& text);

} // namespace kdr
