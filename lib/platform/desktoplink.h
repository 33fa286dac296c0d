#pragma once

// Desktop shortcuts. On Linux a shortcut is a freedesktop ".desktop" file whose Exec line names
// the program it starts.

#include <QString>
#include <QStringList>

namespace kdr {

// The program of a ".desktop" file: the first word of the Exec key of its [Desktop Entry] group,
// unescaped and unquoted by the freedesktop desktop-entry rules; empty when there is none.
QString DesktopLinkTarget(const QString& path);

// The same for the text of a ".desktop" file.
QString DesktopEntryProgram(const QByteArray& text);

// The text of a ".desktop" file that starts program with arguments, shown as name.
QByteArray DesktopLinkText(const QString& program, const QStringList& arguments, const QString& name);

// Writes a ".desktop" file at path that starts program with arguments, shown as name; marks it
// executable, as desktops require before they start a shortcut. False when it cannot be written.
bool CreateDesktopLink(const QString& path, const QString& program, const QStringList& arguments,
                       const QString& name);

} // namespace kdr
