#pragma once

// Path routines. A "separator" is the platform's: '/' everywhere, and '\' as well on Windows.
// Routines that add one add QDir::separator().

#include <QString>

namespace kdr {

bool IsPathSeparator(QChar ch);

// Makes a relative path absolute (below the current directory) and creates every missing level.
// On success the argument becomes the absolute path (a trailing separator is kept).
bool ForceFolder(QString& path);
// Whether the folder exists; for a path not ending in a separator, the folder that holds it.
bool FolderExistsQuiet(const QString& path);
QString StripTrailingBackslashes(const QString& path);
// Both name the same existing folder, trailing separators and links aside.
bool SameFolder(const QString& a, const QString& b);
// Exactly one trailing separator; an empty text stays empty.
QString IncludeTrailingBackslash(const QString& path);
// For web addresses: appends "/" to a non-empty text that does not end in one.
QString IncludeTrailingSlash(const QString& text);
void EnsureTrailingChar(QChar ch, QString& text);
// The folder holding the path (its trailing separators ignored), with a trailing separator.
QString ParentFolder(const QString& path);

// The vendor's portable installation: the path names "mxmenu.exe", or it has a folder "mx" whose parent
// holds "mxmenu.exe".
bool IsPortableLayout(const QString& path);

// The absolute, cleaned path in the platform's notation.
QString CanonicalPath(const QString& path);
// CanonicalPath in lower case with blanks as "-", colons as "~" and separators as "_": a name for
// single-instance objects.
QString MutexNameFromPath(const QString& path);

} // namespace kdr
