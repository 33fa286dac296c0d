#pragma once

// A history folder with the abbreviations of its locations, for the catalogue and kdrtool tests.

#include "abbrevtestenv.h"
#include "kdru.h"
#include "stateabbrev.h"
#include "ukdrlist2.h"

#include <QDateTime>
#include <memory>
#include <string>

namespace kdr::test {

struct Game {
    std::string name;
    std::string lotto = "Lotto";
    int drawSize = 6;
    int betSize = 6;
    int highest = 49;
};

// Florida's files are shared with Georgia.
inline const QByteArray kAbbrevFile = "fl=Florida;ga,\r\nga=Georgia\r\nms=Multi-State\r\ncan=Canada\r\n";

inline const std::vector<Game>& StandardGames() {
    static const std::vector<Game> games = {
        {"fl0649", "Florida Lotto", 6, 6, 49}, {"ga0542", "Fantasy 5", 5, 5, 42},
        {"ms0569", "Powerball", 5, 5, 69},     {"cankenoa", "Keno", 20, 10, 80},
        {"eng0649", "Lotto", 6, 6, 49},
    };
    return games;
}

// The date of the last of the three drawings every test history holds.
inline DayNumber LastDrawDay() {
    return ToDayNumber(2024, 3, 5);
}

class CatalogTest : public AbbrevEnvTest {
protected:
    void SetUp() override {
        AbbrevEnvTest::SetUp();
        ASSERT_TRUE(WriteFile(DocumentsFile(), kAbbrevFile));
        ASSERT_TRUE(QDir().mkpath(Folder()));
        tAbbrevSetup setup;
        setup.fallbackFolder = Path(u"fallback");
        setup.programPath = Path(u"bin/kdredit");
        setup.wait = [](int) {};
        m_store = std::make_unique<tStateAbbrev>(setup);
    }

    QString Folder() const { return Path(u"hist/"); }
    QString FileOf(const std::string& name) const {
        return Folder() + QString::fromStdString(name) + QStringLiteral(".kdr");
    }

    // Written with a fixed time stamp, a minute later for each step.
    void Write(const Game& game, int step = 0, const QString& fileName = {}) {
        tKdr h;
        h.NewHistory();
        h.SetLottoName(game.lotto);
        h.SetSizes(game.drawSize, 0);
        h.SetBetSize(game.betSize);
        h.AddEntry(ToDayNumber(2024, 3, 1), game.highest);
        for (int d = 0; d < 3; ++d) {
            tDrawRecord record;
            record.date = PackDayNumber(ToDayNumber(2024, 3, 1) + 2 * d);
            for (int i = 0; i < game.drawSize; ++i)
                record.numbers[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
            h.AppendDrawing();
            h.SetDrawing(h.DrawCount(), record);
        }
        const QString path = fileName.isEmpty() ? FileOf(game.name) : Folder() + fileName;
        h.SetFileName(path.toStdString());
        h.SetReadOnly(false);
        ASSERT_TRUE(h.SaveToFile()) << h.LastError();
        Touch(path, step);
    }
    void WriteStandard() {
        for (const Game& game : StandardGames())
            Write(game);
    }
    static void Touch(const QString& path, int step) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly));
        const QDateTime when(QDate(2024, 3, 6), QTime(12, 0));
        ASSERT_TRUE(file.setFileTime(when.addSecs(60 * step), QFileDevice::FileModificationTime));
    }

    std::unique_ptr<TKdrList2> Catalog(tProgramRole role = tProgramRole::prEditor) {
        return std::make_unique<TKdrList2>(Folder(), m_store.get(), role);
    }
    QString CachePath() const { return Folder() + QStringLiteral("kdrlist.hfl"); }

    std::unique_ptr<tStateAbbrev> m_store;
};

} // namespace kdr::test
