#include "textcodec.h"

#include "cp1252.h"

namespace kdr {

QString FromCp1252(const QByteArray& bytes) {
    return QString::fromStdString(Cp1252ToUtf8(bytes.toStdString()));
}

QByteArray ToCp1252(const QString& text) {
    return QByteArray::fromStdString(Utf8ToCp1252(text.toStdString()));
}

} // namespace kdr
