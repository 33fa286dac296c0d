#include "process.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kdr {
namespace {

using namespace Qt::StringLiterals;

TEST(Process, ProgramVersionIsTheBuildsAndFoundInsideTheProgramFile) {
    EXPECT_TRUE(QRegularExpression(u"^\\d+\\.\\d+\\.\\d+\\.\\d+$"_s).match(ProgramVersion()).hasMatch())
        << ProgramVersion().toStdString();
    EXPECT_EQ(FileVersionText(QCoreApplication::applicationFilePath()), ProgramVersion());
}

TEST(Process, FileVersionTextOfOtherFiles) {
    QTemporaryDir dir;
    // The marker is put together at run time, so this test program does not carry a second one.
    QByteArray marker = "\x02kdr-file-version:";
    marker[0] = '\x01';
    QByteArray stamped = "junk" + marker + "9.8";
    stamped += '\0' + marker + "9.8.7.65";
    stamped += '\0' + QByteArray("rest");
    test::WriteAll(dir.filePath(u"stamped"_s), stamped);
    test::WriteAll(dir.filePath(u"plain"_s), "no version here");

    EXPECT_EQ(FileVersionText(dir.filePath(u"stamped"_s)), u"9.8.7.65"_s);
    EXPECT_TRUE(FileVersionText(dir.filePath(u"plain"_s)).startsWith(u"date: "_s));
    EXPECT_GT(FileVersionText(dir.filePath(u"plain"_s)).size(), 6);
    EXPECT_EQ(FileVersionText(dir.filePath(u"missing"_s)), QString());
}

TEST(Process, IsProcessRunningFindsAProgramByItsFileName) {
    QTemporaryDir dir;
    const QString name = u"KdrProbe"_s + QString::number(QCoreApplication::applicationPid() % 100000);
    const QString program = dir.filePath(name);
    ASSERT_TRUE(QFile::copy(u"/bin/sleep"_s, program));
    EXPECT_FALSE(IsProcessRunning(name));

    QProcess process;
    process.start(program, {u"30"_s});
    ASSERT_TRUE(process.waitForStarted());
    EXPECT_TRUE(IsProcessRunning(name));
    EXPECT_TRUE(IsProcessRunning(name.toUpper()));
    EXPECT_FALSE(IsProcessRunning(name.left(name.size() - 1)));
    process.kill();
    process.waitForFinished();
    EXPECT_FALSE(IsProcessRunning(name));
    EXPECT_FALSE(IsProcessRunning(QString()));
}

TEST(Process, RunAndWaitReturnsTheExitCode) {
    EXPECT_EQ(RunAndWait(u"sh -c \"exit 7\""_s), 7);
    EXPECT_EQ(RunAndWait(u"true"_s), 0);
    EXPECT_EQ(RunAndWait(u"/nonexistent/program"_s), -1);
    EXPECT_EQ(RunAndWait(QString()), -1);
    EXPECT_EQ(RunAndWait(u"sh -c \"kill -9 $$\""_s), -1);
}

} // namespace
} // namespace kdr
