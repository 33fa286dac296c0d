#include "batchedwrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kdr {
namespace {

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

TEST(BatchedWriter, ReplacesEveryTargetItCanAndLeavesNoTemporaries) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.kdr")), b = dir.filePath(QStringLiteral("b.kdr")),
                  c = dir.filePath(QStringLiteral("c.kdr"));
    {
        QFile old(a);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    }
    ASSERT_TRUE(QDir().mkpath(b)); // a folder in the way
    const QDateTime stamp(QDate(2024, 2, 29), QTime(12, 34, 56));
    tBatchedWriter writer;
    writer.Add(a, "new a", stamp);
    writer.Add(b, "new b");
    writer.Add(c, "new c");
    EXPECT_EQ(Read(a), "old") << "nothing is replaced before the commit";
    EXPECT_EQ(writer.Commit(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Read(a), "new a");
    EXPECT_EQ(QFileInfo(a).lastModified(), stamp);
    EXPECT_EQ(Read(c), "new c");
    EXPECT_TRUE(QFileInfo(b).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file is left";
}

TEST(BatchedWriter, WhatIsNeverCommittedLeavesTheTargetsAlone) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.kdr"));
    {
        tBatchedWriter writer;
        writer.Add(a, "never");
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace kdr
