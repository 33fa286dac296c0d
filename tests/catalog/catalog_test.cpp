#include "catalogtest.h"

#include <QtEndian>

namespace kdr::test {
namespace {

using namespace Qt::StringLiterals;

struct Row {
    QString group, abbrev, location, title, file;
    tSharing sharing;
    friend bool operator==(const Row&, const Row&) = default;
    friend void PrintTo(const Row& r, std::ostream* out) {
        *out << r.group.toStdString() << '|' << r.abbrev.toStdString() << '|' << r.location.toStdString()
             << '|' << r.title.toStdString() << '|' << r.file.toStdString() << '|'
             << static_cast<int>(r.sharing);
    }
};

std::vector<Row> Rows(const TKdrList2& list) {
    std::vector<Row> rows;
    for (int i = 1; i <= list.Count(); ++i)
        rows.push_back({list.GroupName(i), list.EntryAbbrev(i), list.EntryLocation(i), list.EntryTitle(i),
                        list.EntryFile(i), list.EntrySharing(i)});
    return rows;
}

const std::vector<Row> kStandardRows = {
    {u"USA"_s, u"fl"_s, u"Florida"_s, u"Florida Lotto"_s, u"fl0649"_s, tSharing::shOwner},
    {u"USA"_s, u"ga"_s, u"Georgia"_s, u"Fantasy 5"_s, u"ga0542"_s, tSharing::shNone},
    {u"USA"_s, u"ga"_s, u"Georgia"_s, u"GEORGIA Florida Lotto"_s, u"fl0649"_s, tSharing::shListing},
    {u"USA"_s, u"m%"_s, u"Multi-State"_s, u"Powerball"_s, u"ms0569"_s, tSharing::shNone},
    {u"INTERNATIONAL"_s, u"eng"_s, QString(), u"Lotto"_s, u"eng0649"_s, tSharing::shNone},
    {u"INTERNATIONAL"_s, u"can"_s, u"Canada"_s, u"Keno"_s, u"cankenoa"_s, tSharing::shNone},
};
const QStringList kAllStandardFiles = {u"cankenoa"_s, u"eng0649"_s, u"fl0649"_s, u"ga0542"_s, u"ms0569"_s};

QStringList Files(const TKdrList2& list) {
    QStringList files;
    for (int i = 1; i <= list.Count(); ++i)
        if (list.IsOwnEntry(i)) files << list.EntryFile(i);
    files.sort();
    return files;
}

TEST_F(CatalogTest, ListsEachFileUnderItsLocationAndUnderEveryLocationThatSharesIt) {
    WriteStandard();
    const auto list = Catalog();
    EXPECT_EQ(Rows(*list), kStandardRows);
    EXPECT_EQ(list->LongestTitle(), u"GEORGIA Florida Lotto"_s);
    EXPECT_EQ(list->FolderOf(), Folder());
    EXPECT_EQ(list->EntryDrawings(3), 3);
    EXPECT_EQ(list->EntryLastDate(3), LastDrawDay());
    EXPECT_EQ(list->EntryBetSize(6), 10);
    EXPECT_EQ(list->EntryHighest(6), 80);
    EXPECT_TRUE(list->EntryInternational(6));
    EXPECT_FALSE(list->IsOwnEntry(3));
    EXPECT_EQ(list->IndexOfFile(u"FL0649.kdr"_s), 1);
    EXPECT_EQ(list->IndexOfFile(u"tx0336"_s), -1);
    EXPECT_EQ(list->EntryFile(7), QString());
    EXPECT_EQ(list->EntryFile(0), QString());
}

TEST_F(CatalogTest, AFolderSeenBeforeRereadsOnlyItsSharedAndItsTouchedFiles) {
    WriteStandard();
    EXPECT_EQ(Catalog()->FilesRead(), kAllStandardFiles);

    auto list = Catalog();
    EXPECT_EQ(list->FilesRead(), QStringList{u"fl0649"_s});
    EXPECT_EQ(Rows(*list), kStandardRows);
    list.reset();

    Touch(FileOf("ga0542"), 1);
    Write({"ms0569", "Mega Millions", 5, 5, 70}, 2);
    list = Catalog();
    EXPECT_EQ(list->FilesRead(), (QStringList{u"fl0649"_s, u"ga0542"_s, u"ms0569"_s}));
    EXPECT_EQ(list->EntryTitle(4), u"Mega Millions"_s);
    EXPECT_EQ(list->EntryHighest(4), 70);
    list.reset();

    ASSERT_TRUE(QFile::remove(FileOf("eng0649")));
    Write({"ny0659", "Lotto", 6, 6, 59});
    const auto grown = Catalog();
    EXPECT_EQ(grown->FilesRead(), (QStringList{u"fl0649"_s, u"ny0659"_s}));
    EXPECT_EQ(Files(*grown),
              (QStringList{u"cankenoa"_s, u"fl0649"_s, u"ga0542"_s, u"ms0569"_s, u"ny0659"_s}));
}

TEST_F(CatalogTest, EachProgramDiscardsTheCacheTheOtherOneWrote) {
    WriteStandard();
    Catalog(tProgramRole::prDownloader);
    EXPECT_EQ(static_cast<unsigned char>(ReadFile(CachePath()).at(256)), 1);
    EXPECT_EQ(Catalog(tProgramRole::prDownloader)->FilesRead(), QStringList{u"fl0649"_s});

    auto editor = Catalog(tProgramRole::prEditor);
    EXPECT_EQ(editor->FilesRead(), kAllStandardFiles);
    EXPECT_EQ(Rows(*editor), kStandardRows);
    editor.reset();
    EXPECT_EQ(static_cast<unsigned char>(ReadFile(CachePath()).at(256)), 2);
    EXPECT_EQ(Catalog(tProgramRole::prDownloader)->FilesRead(), kAllStandardFiles);
}

TEST_F(CatalogTest, TheCacheHoldsTheEntriesAsFixedRecords) {
    WriteStandard();
    Catalog();
    const QByteArray cache = ReadFile(CachePath());
    ASSERT_EQ(cache.size(), 257 + 88 * 6);
    EXPECT_EQ(qFromLittleEndian<quint32>(cache.constData()), 1822316u);
    EXPECT_EQ(qFromLittleEndian<qint32>(cache.constData() + 4), 6);
    EXPECT_EQ(cache.mid(8, 248), QByteArray(248, '\0'));
    EXPECT_EQ(cache.at(256), 2);

    QByteArray georgia(88, '\0');
    georgia[1] = 5;
    georgia[2] = 42;
    qToLittleEndian<quint16>(3, georgia.data() + 4);
    qToLittleEndian<quint16>(static_cast<quint16>(LastDrawDay()), georgia.data() + 6);
    georgia.replace(8, 3, "\x02ga");
    georgia.replace(12, 8, "\x07Georgia");
    georgia.replace(43, 7, "\x06ga0542");
    georgia.replace(52, 10,
                    "\x09"
                    "Fantasy 5");
    qToLittleEndian<quint32>(CatalogTimeStamp(FileOf("ga0542")), georgia.data() + 84);
    EXPECT_EQ(cache.mid(257 + 88, 88), georgia);
    // 6 March 2024 12:00 local time in the DOS form.
    EXPECT_EQ(CatalogTimeStamp(FileOf("ga0542")), (44u << 25 | 3u << 21 | 6u << 16 | 12u << 11));
}

TEST_F(CatalogTest, ACacheThatFilesCankenoaUnderUsaIsRebuilt) {
    WriteStandard();
    Catalog();
    QByteArray cache = ReadFile(CachePath());
    const qsizetype at = cache.indexOf("\x08"
                                       "cankenoa");
    ASSERT_GT(at, 257);
    cache[at - 43] = 0;
    ASSERT_TRUE(WriteFile(CachePath(), cache));

    const auto list = Catalog();
    EXPECT_EQ(list->FilesRead(), QStringList{u"fl0649"_s} + kAllStandardFiles);
    EXPECT_EQ(Rows(*list), kStandardRows);
    EXPECT_TRUE(list->EntryInternational(list->IndexOfFile(u"cankenoa"_s)));
}

TEST_F(CatalogTest, ADamagedCacheCountsAsEmpty) {
    WriteStandard();
    Catalog();
    const QByteArray good = ReadFile(CachePath());
    struct Case {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
    };
    const Case cases[] = {
        {"cut short", [](QByteArray c) { return c.left(257 + 88 * 2); }},
        {"header only", [](QByteArray c) { return c.left(257); }},
        {"negative count",
         [](QByteArray c) {
             qToLittleEndian<qint32>(-1, c.data() + 4);
             return c;
         }},
        {"wrong version",
         [](QByteArray c) {
             c[256] = 7;
             return c;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFile(CachePath(), c.damage(good)));
        const auto list = Catalog();
        EXPECT_EQ(list->FilesRead(), kAllStandardFiles);
        EXPECT_EQ(Rows(*list), kStandardRows);
    }

    // Own entries whose every field, length bytes included, is 0xff.
    QByteArray wild = good;
    for (qsizetype i = 257; i < wild.size(); ++i)
        wild[i] = (i - 257) % 88 == 3 ? '\0' : '\xff';
    ASSERT_TRUE(WriteFile(CachePath(), wild));
    const auto list = Catalog();
    EXPECT_EQ(list->FilesRead(), kAllStandardFiles);
    EXPECT_EQ(Rows(*list), kStandardRows);
}

TEST_F(CatalogTest, CataloguesOnlyHistoryFilesWithHistoryNames) {
    WriteStandard();
    Write({"one1", "Pick 1", 1, 1, 9});
    Write({"fl_0649"});
    Write({"abcdefghi"});
    Write({"ga0653", "Lotto", 6, 6, 53}, 0, u"GA0653.KDR"_s);
    Write({"pick2", "Pick 2", 2, 0, 9});
    ASSERT_TRUE(WriteFile(FileOf("bad"), QByteArray("XYZ") + QByteArray(300, '\x06')));
    ASSERT_TRUE(WriteFile(FileOf("short"), QByteArray("KDR") + QByteArray(100, '\x06')));
    ASSERT_TRUE(WriteFile(Folder() + u"fl0640.txt"_s, ReadFile(FileOf("fl0649"))));

    const QStringList expected = {u"cankenoa"_s, u"eng0649"_s, u"fl0649"_s, u"ga0542"_s,
                                  u"ga0653"_s,   u"ms0569"_s,  u"pick2"_s};
    EXPECT_EQ(Files(*Catalog()), expected);
    // A file without a bet size stays listed when the cache is current.
    const auto warm = Catalog();
    EXPECT_EQ(Files(*warm), expected);
    EXPECT_TRUE(warm->FilesRead().contains(u"pick2"_s));
    EXPECT_FALSE(warm->FilesRead().contains(u"ga0653"_s));
}

TEST_F(CatalogTest, SomeAnalysisProgramsAskForThreeNumbersDrawn) {
    struct Case {
        const char* program;
        int threshold;
    };
    for (const Case& c : {Case{"orvex", 3}, Case{"Talmo", 3}, Case{"quenby", 3}, Case{"kdrhttp", 2},
                          Case{"rvex", 2}, Case{"", 2}}) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(CatalogDrawSizeThreshold(QString::fromLatin1(c.program)), c.threshold);
    }
}

TEST_F(CatalogTest, ShortCaptionsTellTheFilesOfALocationApart) {
    struct Case {
        std::vector<Game> games;
        const char* file;
        const char* caption;
    };
    const Case cases[] = {
        {{{"fl0649"}, {"fl0653", "Lotto", 6, 6, 53}}, "fl0649", "fl49"},
        {{{"fl0649a"}, {"fl0649b"}, {"fl0653", "Lotto", 6, 6, 53}}, "fl0649a", "fl649a"},
        {{{"fl0649a"}, {"fl0649b"}, {"fl0653", "Lotto", 6, 6, 53}}, "FL0649B", "fl649b"},
        {{{"fl0649a"}, {"fl0649b"}, {"fl0653", "Lotto", 6, 6, 53}}, "fl0653", "fl53"},
        {{{"fl0649"}, {"fl0536", "Fantasy 5", 5, 5, 36}}, "fl0536", "fl5"},
        {{{"fl0649"}, {"fl0649x"}}, "fl0649", "fl649"},
        {{{"fl0649"}, {"tx0649"}}, "fl0649", "fl"},
        {{{"fl0649"}, {"fl0653", "Lotto", 6, 6, 53}}, "fl9999", "fl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QDir(Folder()).removeRecursively();
        QDir().mkpath(Folder());
        for (const Game& game : c.games)
            Write(game);
        EXPECT_EQ(Catalog()->ShortCaption(QString::fromLatin1(c.file)), QString::fromLatin1(c.caption));
    }
}

TEST_F(CatalogTest, DeleteMovesTheFileToTheTrashAndDropsAllItsEntries) {
    WriteStandard();
    const auto list = Catalog();
    EXPECT_TRUE(list->DeleteHistory(3));
    EXPECT_FALSE(QFileInfo::exists(FileOf("fl0649")));
    EXPECT_TRUE(QFileInfo::exists(Path(u"data/Trash/files/fl0649.kdr")));
    EXPECT_EQ(Rows(*list),
              (std::vector<Row>{kStandardRows[1], kStandardRows[3], kStandardRows[4], kStandardRows[5]}));
    EXPECT_FALSE(list->DeleteHistory(5));
    EXPECT_EQ(list->Count(), 4);
}

TEST_F(CatalogTest, RenameTakesOnlyAFreeHistoryName) {
    WriteStandard();
    const QByteArray bytes = ReadFile(FileOf("ga0542"));
    const auto list = Catalog();
    for (const char* name : {"../ga0543", "ga.0543", "ga0543/", "toolong123", "", "fl0649", "GA 0543"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(list->RenameHistory(2, QString::fromLatin1(name)));
        EXPECT_EQ(list->EntryFile(2), u"ga0542"_s);
    }
    EXPECT_TRUE(list->RenameHistory(2, u"GA0543.kdr"_s));
    EXPECT_EQ(ReadFile(FileOf("ga0543")), bytes);
    EXPECT_FALSE(QFileInfo::exists(FileOf("ga0542")));
    EXPECT_EQ(list->EntryFile(2), u"ga0543"_s);
    EXPECT_EQ(list->EntryLastDate(2), 0);
    EXPECT_EQ(list->EntryFile(3), u"fl0649"_s);
    EXPECT_FALSE(list->RenameHistory(9, u"ga0544"_s));

    const auto next = Catalog();
    EXPECT_TRUE(next->FilesRead().contains(u"ga0543"_s));
    EXPECT_EQ(next->EntryLastDate(next->IndexOfFile(u"ga0543"_s)), LastDrawDay());
}

TEST_F(CatalogTest, ACacheWriteThatFailsMidwayLeavesTheOldCacheWhole) {
    WriteStandard();
    Catalog();
    const QByteArray before = ReadFile(CachePath());
    Write({"ny0659", "Lotto", 6, 6, 59});
    Write({"tx0654", "Lotto", 6, 6, 54});
    {
        const FileSizeLimit limit(static_cast<rlim_t>(before.size()) + 10);
        Catalog();
    }
    EXPECT_EQ(ReadFile(CachePath()), before);
    EXPECT_EQ(Catalog()->FilesRead(), (QStringList{u"fl0649"_s, u"ny0659"_s, u"tx0654"_s}));
}

} // namespace
} // namespace kdr::test
