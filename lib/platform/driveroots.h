#pragma once

// The "drives" of the history-folder scan and the helpers that move a path from one drive to
// another, as a portable installation does when its drive letter (on Linux: its mount point)
// changes. Every root carries exactly one trailing native separator.

#include <QString>
#include <QStringList>

namespace kdr {

// KDR_DRIVE_ROOTS (a list with the platform's list separator) when set. Otherwise on Linux the
// home folder followed by the mounted removable media (/media/$USER/*, /run/media/$USER/*); on
// Windows every drive from C: on.
QStringList DriveRoots();

// home, then every folder inside each of mediaFolders in name order.
QStringList DefaultDriveRoots(const QString& home, const QStringList& mediaFolders);

// The root of the drive that holds path, decided on the text alone so a path on a drive that is
// no longer mounted still has one: the deepest of the mounted volumes, the drive roots and the
// removable-media mount points (/media/<user>/<name>, /run/media/<user>/<name>, /media/<name>,
// /mnt/<name>) that contains the path. Windows: the drive ("e:\") of the path.
QString DriveRootOf(const QString& path);

// path with fromRoot replaced by toRoot when path lies within fromRoot; else path unchanged.
QString RebasePath(const QString& path, const QString& fromRoot, const QString& toRoot);

} // namespace kdr
