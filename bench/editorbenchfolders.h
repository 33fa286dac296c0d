#pragma once

// The editor's settings, log, notices, abbreviations and trash stay inside the benchmark's temporary
// folder, one subfolder for each.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLatin1StringView>
#include <QTemporaryDir>
#include <utility>

namespace kdr::bench {

inline void RedirectEditorFolders(const QTemporaryDir& folder) {
    for (const auto& [name, sub] : {std::pair{"KDR_CONFIG_DIR", "settings"},
                                    {"KDR_LOG_DIR", "logs"},
                                    {"KDR_DRIVE_ROOTS", "drive"},
                                    {"KDR_RUNTIME_DIR", "run"},
                                    {"KDR_DESKTOP", "desktop"},
                                    {"XDG_RUNTIME_DIR", "xdgrun"},
                                    {"XDG_CONFIG_HOME", "config"},
                                    {"XDG_DATA_HOME", "data"},
                                    {"KDR_COMMON_DOCUMENTS", "docs"},
                                    {"KDR_COMMON_APPDATA", "appdata"}}) {
        const QString path = folder.filePath(QLatin1StringView(sub));
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(name, path.toUtf8());
    }
}

} // namespace kdr::bench
