#include "shelldelete.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace kdr {

namespace {

// Qt falls back to the home trash $XDG_DATA_HOME/Trash; when that cannot be made it moves the
// file into "files" below the current folder and reports success. A home trash made beforehand,
// or a refusal, keeps every file out of the current folder.
bool HomeTrashReady() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome)) return false;
    const QString trash = dataHome + QStringLiteral("/Trash");
    QDir().mkdir(trash, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QFileInfo(trash).isDir();
#else
    return true;
#endif
}

} // namespace

bool ShellDelete(const QString& path, bool toRecycleBin) {
    // An empty path would make QDir work on the current folder.
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // exists() follows links: a dangling link is still there to delete.
    if (!info.exists() && !info.isSymLink()) return false;
    if (info.isRoot()) return false;
    if (toRecycleBin) return HomeTrashReady() && QFile::moveToTrash(path);
    if (info.isDir() && !info.isSymLink()) return QDir(path).removeRecursively();
    return QFile::remove(path);
}

bool ShellDelete(const QStringList& paths, bool toRecycleBin) {
    bool all = true;
    for (const QString& path : paths)
        all = ShellDelete(path, toRecycleBin) && all;
    return all;
}

} // namespace kdr
