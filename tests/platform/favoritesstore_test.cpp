#include "favoritesstore.h"
#include "testenv.h"

#include <QFileInfo>

namespace kdr::test {
namespace {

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

TEST_F(FavoritesStoreTest, ReportsAStoreThatCannotBeWritten) {
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("plainfile")), "x"));
    m_env.Set("XDG_CONFIG_HOME", Path(QStringLiteral("plainfile/config")));
    EXPECT_FALSE(WriteFavorites(kStored));
}

} // namespace
} // namespace kdr::test
