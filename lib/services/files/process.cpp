/*
 * Reads program versions, looks for running processes and runs commands. The build's version sits
 * in the binary behind a fixed prefix; ProgramVersion reads it from memory, and FileVersionText
 * searches another file's bytes for the same prefix, falling back to the file's date.
 * IsProcessRunning takes a process snapshot on Windows and walks /proc elsewhere. RunAndWait
 * blocks the calling thread until the child ends.
 */
#include "process.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <string_view>

#ifdef Q_OS_WIN
#include <tlhelp32.h>
#include <windows.h>
#endif

#include "fileio.h"

namespace kdr {

using namespace Qt::StringLiterals;

namespace {

// Kept in every program file, where FileVersionText looks for it as a version resource.
#if defined(__GNUC__)
[[gnu::used]]
#endif
constexpr char kVersionMarker[] = "\x01kdr-file-version:" KDR_VERSION_TEXT;
// The length stops before the version; the -1 leaves out the literal's closing NUL.
constexpr std::string_view kMarkerPrefix(kVersionMarker, sizeof("\x01kdr-file-version:") - 1);

// Accepts exactly four groups of digits. The digit flag is cleared at each dot, so "1.2..3" fails
// at the second dot in a row and "1.2.3." fails at the end.
bool IsDottedVersion(QByteArrayView text) {
    int dots = 0;
    bool digit = false;
    for (const char ch : text) {
        if (ch >= '0' && ch <= '9') {
            digit = true;
        } else if (ch == '.' && digit) {
            ++dots;
            digit = false;
        } else {
            return false;
        }
    }
    return dots == 3 && digit;
}

// The first marker followed by a real version: a copy of the bare prefix may sit elsewhere in a file.
QString EmbeddedVersion(QFile& file) {
    const qint64 size = file.size();
    // An empty file is not mapped. The views below point into this mapping, so the result is
    // copied out before the file closes.
    const uchar* data = size > 0 ? file.map(0, size) : nullptr;
    if (data == nullptr) return {};
    const QByteArrayView bytes(data, size);
    const QByteArrayView prefix(kMarkerPrefix.data(), static_cast<qsizetype>(kMarkerPrefix.size()));
    for (qsizetype at = bytes.indexOf(prefix); at >= 0; at = bytes.indexOf(prefix, at + 1)) {
        const qsizetype start = at + prefix.size();
        qsizetype end = start;
        // Stops at the NUL, at the end of the file or after 32 bytes, so a stray prefix cannot
        // make the scan run on through binary data.
        while (end < bytes.size() && end - start < 32 && bytes[end] != '\0')
            ++end;
        const QByteArrayView version = bytes.sliced(start, end - start);
        if (IsDottedVersion(version)) return QString::fromLatin1(version);
    }
    return {};
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString FileVersionText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString version = EmbeddedVersion(file);
    if (!version.isEmpty()) return version;
    // The file could be opened but holds no marker with a dotted version.
    return u"date: "_s + QLocale().toString(FileDateTime(path).date(), QLocale::ShortFormat);
}

QString ProgramVersion() {
    return QString::fromLatin1(kVersionMarker + kMarkerPrefix.size());
}

bool IsProcessRunning(const QString& fileName) {
    if (fileName.isEmpty()) return false;
#ifdef Q_OS_WIN
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is filled in beforehand.
    entry.dwSize = sizeof(entry);
    bool found = false;
    // A match ends the loop rather than returning, so the snapshot handle is closed on both
    // outcomes.
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
         more = Process32NextW(snapshot, &entry))
        found = SameName(QString::fromWCharArray(entry.szExeFile), fileName);
    CloseHandle(snapshot);
    return found;
#else
    // The kernel keeps only the first 15 bytes of a process name; the program file's link is complete
    // but unreadable for other users' processes.
    constexpr qsizetype kCommLength = 15;
    const QDir proc(u"/proc"_s);
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // /proc also holds folders that are not processes; those of processes are named by number.
        if (!pid.front().isDigit()) continue;
        QString exe = QFile::symLinkTarget(proc.filePath(pid + u"/exe"_s));
        if (!exe.isEmpty()) {
            // The kernel adds this to the link once the program file is removed or replaced while
            // it runs.
            const QString deleted = u" (deleted)"_s;
            if (exe.endsWith(deleted)) exe.chop(deleted.size());
            if (SameName(QFileInfo(exe).fileName(), fileName)) return true;
            // A readable link is conclusive; the shortened name could match a different program.
            continue;
        }
        QFile comm(proc.filePath(pid + u"/comm"_s));
        // The wanted name is cut the same way: "longprogramname1" is compared as
        // "longprogramname". trimmed drops the line end the kernel adds.
        if (comm.open(QIODevice::ReadOnly) &&
            SameName(QString::fromUtf8(comm.readAll()).trimmed(), fileName.left(kCommLength)))
            return true;
    }
    return false;
#endif
}

int RunAndWait(const QString& commandLine) {
    // Splits at blanks outside double quotes. No shell is involved, so pipes, redirections and
    // wildcards reach the program as plain arguments.
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty()) return -1;
    QProcess process;
    process.setProgram(arguments.takeFirst());
    process.setArguments(arguments);
    // The child shares this program's output and input, so its text appears at once and it can
    // still ask questions.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    if (!process.waitForStarted(-1)) return -1;
    process.waitForFinished(-1);
    // After a crash exitCode is not meaningful, hence -1.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace kdr
