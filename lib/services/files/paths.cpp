/*
 * Takes paths apart, normalizes them and compares them, mostly as plain text. IsPathSeparator
 * decides what splits a path, and the trailing-separator and parent-folder routines build on it.
 * ForceFolder, FolderExistsQuiet, SameFolder and IsPortableLayout also consult the disk.
 */
#include "paths.h"

#include <QDir>
#include <QFileInfo>

namespace kdr {

using namespace Qt::StringLiterals;

namespace {

qsizetype LastSeparator(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (IsPathSeparator(path[i])) return i;
    return -1;
}

// The path up to and including its last separator; empty when it has none.
QString FolderPart(const QString& path) {
    // Without a separator the index is -1, so this takes left(0), an empty text.
    return path.left(LastSeparator(path) + 1);
}

} // namespace

bool IsPathSeparator(QChar ch) {
#ifdef Q_OS_WIN
    return ch == u'\\' || ch == u'/';
#else
    return ch == u'/';
#endif
}

bool ForceFolder(QString& path) {
    if (path.isEmpty()) return false;
    QString absolute = QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    // cleanPath drops a trailing separator, so it is put back when the caller gave one.
    if (IsPathSeparator(path.back())) absolute = IncludeTrailingBackslash(absolute);
    if (!QDir().mkpath(absolute)) return false;
    // Assigned only after success; a failed call leaves the argument as it was.
    path = absolute;
    return true;
}

bool FolderExistsQuiet(const QString& path) {
    // "/a/b" checks "/a/", while "/a/b/" checks "/a/b/" itself; a bare name has no folder and
    // gives false.
    const QString folder = FolderPart(path);
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

QString StripTrailingBackslashes(const QString& path) {
    qsizetype size = path.size();
    while (size > 0 && IsPathSeparator(path[size - 1]))
        --size;
    return path.left(size);
}

bool SameFolder(const QString& a, const QString& b) {
    const QString left = QFileInfo(StripTrailingBackslashes(a)).canonicalFilePath();
    // A missing folder has an empty canonical path; without the first test two missing folders
    // would count as the same.
    return !left.isEmpty() && left == QFileInfo(StripTrailingBackslashes(b)).canonicalFilePath();
}

QString IncludeTrailingBackslash(const QString& path) {
    // Stripping first turns "a//" into "a/", and a lone "/" comes back as "/".
    return path.isEmpty() ? path : StripTrailingBackslashes(path) + QDir::separator();
}

QString IncludeTrailingSlash(const QString& text) {
    QString result = text;
    EnsureTrailingChar(u'/', result);
    return result;
}

void EnsureTrailingChar(QChar ch, QString& text) {
    if (!text.isEmpty() && text.back() != ch) text += ch;
}

QString ParentFolder(const QString& path) {
    return FolderPart(StripTrailingBackslashes(path));
}

bool IsPortableLayout(const QString& path) {
    const QString lower = path.toLower();
    if (lower.contains(u"mxmenu.exe"_s)) return true;
    for (qsizetype i = 0; i + 3 < lower.size(); ++i) {
        // For "/opt/mx/data" the match is at i = 4, so "/opt/mxmenu.exe" is looked up. The first
        // such folder settles the answer.
        if (IsPathSeparator(lower[i]) && lower[i + 1] == u'm' && lower[i + 2] == u'x' &&
            IsPathSeparator(lower[i + 3]))
            return QFileInfo::exists(path.left(i + 1) + u"mxmenu.exe"_s);
    }
    return false;
}

QString CanonicalPath(const QString& path) {
    if (path.isEmpty()) return {};
    // Links are not resolved, so the path need not exist.
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

QString MutexNameFromPath(const QString& path) {
    // "/Home/My Data" becomes "_home_my-data".
    QString name = CanonicalPath(path).toLower();
    for (QChar& ch : name) {
        if (ch == u' ')
            ch = u'-';
        else if (ch == u':')
            ch = u'~';
        else if (IsPathSeparator(ch) || ch == u'\\')
            ch = u'_';
    }
    return name;
}

} // namespace kdr
