#include "abbrevtestenv.h"

#include <QProcess>
#include <memory>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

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

// Programs that change the shared files at the same moment: every change a program reports as done
// must be in the files afterwards, whichever program wrote last.
TEST_F(TwoPrograms, ChangesMadeAtTheSameTimeAreAllKept) {
    constexpr int kWorkers = 4, kRounds = 10;
    std::vector<QString> reportedAbbrevs, reportedFavorites;
    QString refused; // what the programs that gave up said, for the failure message
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<QProcess>> running;
        std::vector<std::pair<bool, QString>> made; // abbreviation or favourite, its name
        for (int worker = 0; worker < kWorkers; ++worker) {
            const QString abbrev = QStringLiteral("a%1%2").arg(worker).arg(round);
            const QString file = QStringLiteral("r%1x%2").arg(worker).arg(round);
            for (const auto& [isAbbrev, args] :
                 {std::pair{true, QStringList{u"abbrev"_s, u"set"_s, abbrev, u"Place "_s + abbrev}},
                  std::pair{false,
                            QStringList{u"favorites"_s, u"add"_s, file, u"C"_s, u"Lotto"_s, u"xx"_s}}}) {
                running.push_back(std::make_unique<QProcess>());
                running.back()->start(QStringLiteral(KDRTOOL), args);
                made.emplace_back(isAbbrev, isAbbrev ? abbrev : file);
            }
        }
        for (std::size_t i = 0; i < running.size(); ++i) {
            ASSERT_TRUE(running[i]->waitForFinished(60000));
            if (running[i]->exitStatus() == QProcess::NormalExit && running[i]->exitCode() == 0)
                (made[i].first ? reportedAbbrevs : reportedFavorites).push_back(made[i].second);
            else
                refused += made[i].second + u": "_s + QString::fromUtf8(running[i]->readAllStandardError());
        }
    }
    // Waiting is allowed; losing a change is not. Most changes get through at once.
    EXPECT_GT(reportedAbbrevs.size(), static_cast<std::size_t>(kWorkers * kRounds / 2))
        << refused.toStdString();
    EXPECT_GT(reportedFavorites.size(), static_cast<std::size_t>(kWorkers * kRounds / 2))
        << refused.toStdString();

    const QByteArray abbrevFile = ReadFile(DocumentsFile());
    for (const QString& abbrev : reportedAbbrevs)
        EXPECT_TRUE(abbrevFile.contains((abbrev + u'=').toLatin1())) << abbrev.toStdString();
    QProcess reader;
    reader.start(QStringLiteral(KDRTOOL), {u"favorites"_s, u"list"_s});
    ASSERT_TRUE(reader.waitForFinished(20000));
    const QString favorites = QString::fromUtf8(reader.readAllStandardOutput());
    for (const QString& file : reportedFavorites)
        EXPECT_TRUE(favorites.contains(file + u'\t')) << file.toStdString();
}

} // namespace
} // namespace kdr::test
