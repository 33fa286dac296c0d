#pragma once

#include <QString>
#include <QStringList>

namespace kdr {

// Deletes a file or a folder with everything in it, without asking; to the recycle bin (on Linux
// the freedesktop trash, $XDG_DATA_HOME/Trash for the home's file system) when toRecycleBin.
// A symbolic link is removed itself, never what it points to. False on any failure, for a
// missing or empty path and for a file-system root.
bool ShellDelete(const QString& path, bool toRecycleBin);

// Every path in one call; true when each one was deleted. A failure does not stop the others.
bool ShellDelete(const QStringList& paths, bool toRecycleBin);

} // namespace kdr
