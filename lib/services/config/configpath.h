#pragma once

#include <QString>

namespace kdr {

// Where a program's INI file lives: for a program installed below the program-files folder,
// <all-users documents>/zentavo/<programKey>/<executable name>.ini; for the vendor's portable layout,
// <executable folder>/mx/mxmenu/mxmenu.ini; otherwise beside the executable with the extension ".ini".
QString ConfigFilePath(const QString& programKey);
QString ConfigFilePath(const QString& programKey, const QString& executablePath);

} // namespace kdr
