#pragma once

#include <QString>

namespace kdr {

// The version a.b.c.d carried inside a program of this project; for any other file "date: " and its
// last-write date in the short date format; empty when the file is missing.
QString FileVersionText(const QString& path);
// The version of this build.
QString ProgramVersion();

// Whether a running process's program file has this name, ignoring case.
bool IsProcessRunning(const QString& fileName);

// Starts the command line, waits without limit for it to end and returns its exit code; -1 when it
// cannot be started or ends by a crash or signal.
int RunAndWait(const QString& commandLine);

} // namespace kdr
