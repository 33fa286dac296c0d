/*
 * Decides which drive or mount point a path belongs to and moves paths from one root to another,
 * all by comparing text. Paths first become keys with forward slashes and a closing slash, so
 * containment is a plain prefix test, and results return to native separators on the way out.
 * DriveRootOf gathers candidates from the mounted volumes, DriveRoots and, on Unix, the usual
 * media parents, and keeps the longest that contains the path. RebasePath cuts one root key off
 * the path and puts another in its place.
 */
#include "driveroots.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace kdr {

namespace {

constexpr Qt::CaseSensitivity kPathCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

// Clean, absolute, with '/' separators and one trailing '/', so prefixes compare as folders.
QString FolderKey(const QString& path) {
    // A relative path is resolved against the current folder. cleanPath strips a closing slash
    // except from a root, hence the test below: "/" stays "/", while "/mnt/usb" becomes
    // "/mnt/usb/".
    QString key = QDir::cleanPath(QDir::current().absoluteFilePath(QDir::fromNativeSeparators(path)));
    if (!key.endsWith(u'/')) key += u'/';
    return key;
}

QString NativeRoot(const QString& key) {
    return QDir::toNativeSeparators(key);
}

// Expects two keys from FolderKey. Their closing slashes keep siblings apart: "/mnt/usb/" is no
// prefix of "/mnt/usb2/", yet a folder contains itself.
bool Contains(const QString& rootKey, const QString& pathKey) {
    return pathKey.startsWith(rootKey, kPathCase);
}

#ifdef Q_OS_UNIX
QString UserName() {
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_name != nullptr) return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

// Where the desktop mounts the user's removable media, one folder per medium.
QStringList UserMediaFolders() {
    const QString user = UserName();
    // Without a name the entries would shrink to the shared parents /media/ and /run/media/.
    if (user.isEmpty()) return {};
    return {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user};
}

// Folders whose direct subfolders are mount points of removable media.
QStringList MediaMountParents() {
    QStringList parents = UserMediaFolders();
    parents << QStringLiteral("/media") << QStringLiteral("/mnt");
    return parents;
}
#endif

} // namespace

QStringList DefaultDriveRoots(const QString& home, const QStringList& mediaFolders) {
    QStringList roots;
    if (!home.isEmpty()) roots << NativeRoot(FolderKey(home));
    for (const QString& media : mediaFolders) {
        const QDir folder(media);
        for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            roots << NativeRoot(FolderKey(folder.absoluteFilePath(name)));
        }
    }
    return roots;
}

QStringList DriveRoots() {
    const QString configured = qEnvironmentVariable("KDR_DRIVE_ROOTS");
    if (!configured.isEmpty()) {
        QStringList roots;
        for (const QString& root : configured.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
            roots << NativeRoot(FolderKey(root));
        }
        return roots;
    }
#ifdef Q_OS_WIN
    QStringList roots;
    for (const QFileInfo& drive : QDir::drives()) {
        const QString root = drive.absolutePath();
        if (!root.startsWith(QLatin1String("A:"), Qt::CaseInsensitive) &&
            !root.startsWith(QLatin1String("B:"), Qt::CaseInsensitive)) {
            roots << NativeRoot(FolderKey(root));
        }
    }
    return roots;
#else
    return DefaultDriveRoots(QDir::homePath(), UserMediaFolders());
#endif
}

QString DriveRootOf(const QString& path) {
    if (path.isEmpty()) return {};
    const QString pathKey = FolderKey(path);
#ifdef Q_OS_WIN
    // The key "e:/kdr/mx/" gives "e:/". A network path has no colon in second place and goes on to
    // the search below.
    if (pathKey.size() >= 2 && pathKey[1] == u':') return NativeRoot(pathKey.left(3));
#endif
    QString best;
    const auto consider = [&](const QString& rootKey) {
        if (Contains(rootKey, pathKey) && rootKey.size() > best.size()) best = rootKey;
    };
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        consider(FolderKey(volume.rootPath()));
    for (const QString& root : DriveRoots())
        consider(FolderKey(root));
#ifdef Q_OS_UNIX
    for (const QString& parent : MediaMountParents()) {
        const QString parentKey = FolderKey(parent);
        if (!Contains(parentKey, pathKey)) continue;
        // For "/media/ann/stick/mx/" under "/media/ann/" the candidate is "/media/ann/stick/". The
        // parent "/media/" offers only "/media/ann/", which loses as the shorter one. A path equal
        // to the parent has no further slash and offers nothing.
        const qsizetype end = pathKey.indexOf(u'/', parentKey.size());
        if (end > parentKey.size()) consider(pathKey.left(end + 1));
    }
#endif
    return NativeRoot(best);
}

QString RebasePath(const QString& path, const QString& fromRoot, const QString& toRoot) {
    if (path.isEmpty() || fromRoot.isEmpty()) return path;
    const QString pathKey = FolderKey(path);
    const QString fromKey = FolderKey(fromRoot);
    if (!Contains(fromKey, pathKey)) return path;
    // Moving "/mnt/old/mx/a.kdr" from "/mnt/old" to "/mnt/new" gives "/mnt/new/mx/a.kdr/"; the
    // slash came from the key and is taken off below.
    QString rebased = FolderKey(toRoot) + pathKey.mid(fromKey.size());
    // Keep the form of the original: a file path gains no trailing separator.
    if (!QDir::fromNativeSeparators(path).endsWith(u'/') && rebased.size() > 1 && rebased.endsWith(u'/')) {
        rebased.chop(1);
    }
    return QDir::toNativeSeparators(rebased);
}

} // namespace kdr
