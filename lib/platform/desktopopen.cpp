/*
 * Hands web addresses, mail addresses and local paths to the desktop's own handler, started as a
 * separate process. Both open functions check their input first and then go through StartDetached
 * with the program that Opener picks. True means that the handler was started, not that it could
 * open the item.
 */
#include "desktopopen.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace kdr {

namespace {

QString Opener() {
    // The whole value is taken as the program, so it cannot carry arguments of its own.
    const QString configured = qEnvironmentVariable("KDR_OPENER");
    if (!configured.isEmpty()) return configured;
#if defined(Q_OS_WIN)
    return QStringLiteral("explorer.exe");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("open");
#else
    return QStringLiteral("xdg-open");
#endif
}

} // namespace

bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    if (program.isEmpty()) return false;
    return QProcess::startDetached(program, arguments, workingFolder);
}

bool OpenWebAddress(const QString& address) {
    const QUrl url(address.trimmed());
    if (!url.isValid()) return false;
    const QString scheme = url.scheme();
    // Text without a scheme, or with another one such as file, is refused.
    const bool web = (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
    const bool mail = scheme == u"mailto" && !url.path().isEmpty();
    if (!web && !mail) return false;
    return StartDetached(Opener(), {url.toString(QUrl::FullyEncoded)});
}

bool OpenLocalPath(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    if (!info.exists()) return false;
    // Absolute, so a name that begins with '-' never reads as an option of the handler.
    return StartDetached(Opener(), {QDir::toNativeSeparators(info.absoluteFilePath())});
}

} // namespace kdr
