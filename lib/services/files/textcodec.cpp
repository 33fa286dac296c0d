/*
 * Converts between Windows-1252 bytes and QString; decoding yields one QChar per byte, while
 * encoding passes through UTF-8.
 */
#include "textcodec.h"

#include "cp1252.h"

namespace kdr {

QString FromCp1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(Cp1252CodePoint(static_cast<unsigned char>(byte)));
    return text;
}

QByteArray ToCp1252(const QString& text) {
    return QByteArray::fromStdString(Utf8ToCp1252(text.toStdString()));
}

} // namespace kdr
