/*
 * Creates owner-only folders for locks and sockets, and short hashed names for the files in them.
 */
#include "runtimefolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace kdr {

namespace {

QString PrivateFolder(const QString& path) {
    if (!QDir().mkpath(path)) return {};
    // Also applied to a folder that already existed, so one made earlier with wider access is
    // narrowed.
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) return {};
#ifdef Q_OS_UNIX
    // A folder someone else made in a shared place must not carry our locks and sockets.
    if (QFileInfo(path).ownerId() != getuid()) return {};
#endif
    return path;
}

} // namespace

QString RuntimeFolder() {
    QString base = qEnvironmentVariable("KDR_RUNTIME_DIR");
    if (base.isEmpty()) base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty()) return {};
    return PrivateFolder(QDir::cleanPath(QDir::current().absoluteFilePath(base)) +
                         QStringLiteral("/zentavo"));
}

QString RuntimeSubfolder(const QString& name) {
    const QString root = RuntimeFolder();
    // With an empty root the joined path would be "/" plus the name, a folder at the top of the
    // file system.
    return root.isEmpty() ? QString() : PrivateFolder(root + u'/' + name);
}

QString NameTag(const QString& text) {
    // Sixteen hex digits are 64 bits of the digest: equal texts get equal tags, and the fixed
    // length keeps socket paths short.
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

} // namespace kdr
