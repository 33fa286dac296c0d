#include "abbrevtestenv.h"

#include <QProcess>

namespace kdr::test {
namespace {

class TwoPrograms : public AbbrevEnvTest {};

// Reads the listener's lines until one starts with the prefix; a bound against hangs, not a timing.
QString AwaitLine(QProcess& process, const QString& prefix) {
    const QDeadlineTimer deadline(20000);
    QString seen;
    while (!deadline.hasExpired()) {
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            seen += line + u'\n';
            if (line.startsWith(prefix)) return line;
        }
        process.waitForReadyRead(200);
    }
    return QStringLiteral("(none; seen: ") + seen + u')';
}

TEST_F(TwoPrograms, AFavouritesChangeInOneReachesTheOther) {
    QProcess listener;
    listener.start(QStringLiteral(PLATFORM_HELPER),
                   {QStringLiteral("listen"), QStringLiteral("ZentavoAbbrevChanged")});
    ASSERT_TRUE(AwaitLine(listener, QStringLiteral("ready ")).startsWith(QStringLiteral("ready ")));

    QProcess editor;
    editor.start(QStringLiteral(KDRTOOL),
                 {QStringLiteral("favorites"), QStringLiteral("add"), QStringLiteral("fl0653.kdr"),
                  QStringLiteral("FL53"), QStringLiteral("Florida Lotto"), QStringLiteral("FL")});
    ASSERT_TRUE(editor.waitForFinished(20000));
    ASSERT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().toStdString();
    EXPECT_TRUE(AwaitLine(listener, QStringLiteral("received ")).startsWith(QStringLiteral("received ")));

    // The other program reads the change from the shared store.
    QProcess reader;
    reader.start(QStringLiteral(KDRTOOL), {QStringLiteral("favorites"), QStringLiteral("list")});
    ASSERT_TRUE(reader.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(reader.readAllStandardOutput()).contains(QStringLiteral("fl0653")));

    listener.write("quit\n");
    EXPECT_TRUE(listener.waitForFinished(20000));
}

} // namespace
} // namespace kdr::test
