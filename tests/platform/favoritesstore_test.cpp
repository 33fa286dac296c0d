#include "favoritesstore.h"
#include "testenv.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace kdr::test {
namespace {

using namespace Qt::StringLiterals;

class FavoritesStoreTest : public PlatformTest {};

// The stored form of a favourites list: a comma text whose quotes became '|'.
const QString kStored = QStringLiteral("ny5 [NY PICK 5]<Take 5>{ny},|fl6 [FL]<Lotería, Fl>{fl}|,=;#x");

TEST_F(FavoritesStoreTest, WrittenTextReadsBackFromTheUsersConfigFolder) {
    EXPECT_EQ(ReadFavorites(), QString());
    EXPECT_TRUE(WriteFavorites(kStored));
    EXPECT_EQ(ReadFavorites(), kStored);
    EXPECT_EQ(FavoritesLocation(), Path(QStringLiteral("config/Zentavo/favorites.conf")));
    EXPECT_TRUE(QFileInfo::exists(FavoritesLocation()));
    EXPECT_TRUE(WriteFavorites(QString()));
    EXPECT_EQ(ReadFavorites(), QString());
}

TEST_F(FavoritesStoreTest, FollowsTheConfigFolderOfTheMoment) {
    ASSERT_TRUE(WriteFavorites(kStored));
    m_env.Set("XDG_CONFIG_HOME", Path(QStringLiteral("other")));
    EXPECT_EQ(ReadFavorites(), QString());
    ASSERT_TRUE(WriteFavorites(QStringLiteral("x [X]<y>{z}")));
    m_env.Set("XDG_CONFIG_HOME", Path(QStringLiteral("config")));
    EXPECT_EQ(ReadFavorites(), kStored);
}

// Another program's change can leave the file with the same size and, within one clock tick, the same
// time; a remembered copy of the file must never stand in for it.
TEST_F(FavoritesStoreTest, SeesAChangeThatKeptTheFilesSizeAndTime) {
    ASSERT_TRUE(WriteFavorites(kStored));
    ASSERT_EQ(ReadFavorites(), kStored);
    QFile file(FavoritesLocation());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime written = file.fileTime(QFileDevice::FileModificationTime);
    QByteArray text = file.readAll();
    text.replace("ny5", "ny6");
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(text), text.size());
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(ReadFavorites(), QString(kStored).replace(u"ny5"_s, u"ny6"_s));
}

// The file keeps the layout QSettings gives it, so a file either wrote reads the same in the other.
TEST_F(FavoritesStoreTest, ReadsAndWritesTheLayoutOfQSettings) {
    for (const QString& text :
         {kStored, u"a"_s, u" lead"_s, u"@at"_s, u"back\\slash\"q"_s, u"\u00e4\u20ac"_s}) {
        {
            QSettings store(FavoritesLocation(), QSettings::IniFormat);
            store.setValue(u"favorites"_s, text);
        }
        EXPECT_EQ(ReadFavorites(), text);
        ASSERT_TRUE(WriteFavorites(text + u'!'));
        EXPECT_EQ(QSettings(FavoritesLocation(), QSettings::IniFormat).value(u"favorites"_s).toString(),
                  text + u'!');
    }
}

TEST_F(FavoritesStoreTest, ReportsAStoreThatCannotBeWritten) {
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("plainfile")), "x"));
    m_env.Set("XDG_CONFIG_HOME", Path(QStringLiteral("plainfile/config")));
    EXPECT_FALSE(WriteFavorites(kStored));
}

} // namespace
} // namespace kdr::test
