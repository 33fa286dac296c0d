// Desktop shortcuts are files anyone can drop on the desktop: their Exec parsing must survive any
// bytes, and a link the program writes must name its program again when read back.

#include "desktoplink.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    kdr::DesktopEntryProgram(bytes);

    QString program = QString::fromUtf8(bytes);
    program.remove(QChar(u'\0'));
    if (!program.isEmpty() &&
        kdr::DesktopEntryProgram(kdr::DesktopLinkText(program, {program}, program)) != program) {
        std::abort();
    }
    return 0;
}
