#pragma once

// Handing things to the desktop: its handler for addresses, files and folders (xdg-open on
// Linux, or the program named by KDR_OPENER), and programs such as installers started detached.

#include <QString>
#include <QStringList>

namespace kdr {

// Starts program with arguments in workingFolder (empty: the current folder), not waiting for it.
bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder = {});

// Opens a web address (http or https with a host, or mailto) in the user's browser or mail
// program. Anything else is refused: addresses come from downloaded texts, and a handler given
// a local program or file would start it.
bool OpenWebAddress(const QString& address);

// Opens an existing file or folder with the desktop's handler.
bool OpenLocalPath(const QString& path);

} // namespace kdr
