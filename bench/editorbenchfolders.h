#pragma once

// The editor's benchmarks run inside one temporary folder: its settings, log, notices, abbreviations
// and trash each in a subfolder of their own, and the histories the benchmarks make beside them.

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLatin1StringView>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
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

inline QTemporaryDir*& BenchFolderSlot() {
    static QTemporaryDir* folder = nullptr;
    return folder;
}

// A path inside the benchmark's folder; valid while RunEditorBenchmarks runs.
inline QString InBenchFolder(const QString& name) {
    return BenchFolderSlot()->path() + u'/' + name;
}

// Runs the benchmarks the command line names under a QApplication (offscreen unless told otherwise).
// beforeQuit frees what needs the application still running.
inline int RunEditorBenchmarks(int argc, char** argv, const std::function<void()>& beforeQuit = {}) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    BenchFolderSlot() = &folder;
    RedirectEditorFolders(folder);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeQuit) beforeQuit();
    BenchFolderSlot() = nullptr;
    return 0;
}

} // namespace kdr::bench
