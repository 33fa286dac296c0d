/*
 * Checks how the list of drive roots is built, how a path is matched to its root and how a path is
 * moved from one root to another. KDR_DRIVE_ROOTS supplies a configured list; the fixture clears
 * it, so a test that leaves it unset sees the default list. Roots are expected with one trailing
 * separator, and matches must end at a whole folder name.
 */
#include "driveroots.h"
#include "testenv.h"

#include <QDir>
#include <pwd.h>
#include <unistd.h>

namespace kdr::test {
namespace {

class DriveRootsTest : public PlatformTest {};

QString UserName() {
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

TEST_F(DriveRootsTest, ConfiguredRootsComeInOrderWithOneTrailingSeparator) {
    // The value reads "<dir>/b::<dir>/a//". The empty entry between the colons gives no root, the
    // doubled slash shrinks to one, and b stays before a because the configured order counts, not
    // the name.
    m_env.Set("KDR_DRIVE_ROOTS", Path(QStringLiteral("b")) + u':' + u':' + Path(QStringLiteral("a//")));
    EXPECT_EQ(DriveRoots(), QStringList({Path(QStringLiteral("b/")), Path(QStringLiteral("a/"))}));
}

TEST_F(DriveRootsTest, DefaultStartsWithTheWritableHomeFolder) {
    const QStringList roots = DriveRoots();
    ASSERT_FALSE(roots.isEmpty());
    EXPECT_EQ(roots.first(), Path(QStringLiteral("home/")));
    // What follows the home folder depends on the media mounted on the machine, so the other roots
    // are checked for their separator alone.
    for (const QString& root : roots)
        EXPECT_TRUE(root.endsWith(u'/')) << root.toStdString();
}

TEST_F(DriveRootsTest, DefaultAddsEveryMountedMediumInNameOrder) {
    const QString media = Path(QStringLiteral("media"));
    // STICK2 is made first but expected last, which shows the sorting by name. The plain file and
    // the absent media folder below must add no root and no error.
    QDir().mkpath(media + QStringLiteral("/STICK2"));
    QDir().mkpath(media + QStringLiteral("/Card 1"));
    ASSERT_TRUE(WriteFile(media + QStringLiteral("/notes.txt"), "not a medium"));
    EXPECT_EQ(DefaultDriveRoots(Path(QStringLiteral("home")), {media, Path(QStringLiteral("absent"))}),
              QStringList({Path(QStringLiteral("home/")), media + QStringLiteral("/Card 1/"),
                           media + QStringLiteral("/STICK2/")}));
}

TEST_F(DriveRootsTest, DriveRootOfFindsTheDeepestRootEvenOfUnmountedMedia) {
    const QString user = UserName();
    ASSERT_FALSE(user.isEmpty());
    m_env.Set("KDR_DRIVE_ROOTS", Path(QStringLiteral("drive")));
    // The path "drivex" shares its first letters with the root "drive" but is another folder, so
    // it falls back to "/". The GONE and OLD STICK folders are never created: their roots must
    // follow from the path's form.
    const struct {
        QString path;
        QString root;
    } cases[] = {
        {Path(QStringLiteral("drive/mx/ny.kdr")), Path(QStringLiteral("drive/"))},
        {Path(QStringLiteral("drive")), Path(QStringLiteral("drive/"))},
        {Path(QStringLiteral("drivex/mx/")), QStringLiteral("/")},
        {QStringLiteral("/media/") + user + QStringLiteral("/GONE/zentavo/mx/"),
         QStringLiteral("/media/") + user + QStringLiteral("/GONE/")},
        {QStringLiteral("/run/media/") + user + QStringLiteral("/OLD STICK/mx/a.kdr"),
         QStringLiteral("/run/media/") + user + QStringLiteral("/OLD STICK/")},
        {QStringLiteral("/mnt/usb/mx/"), QStringLiteral("/mnt/usb/")},
        {QStringLiteral("/kdr-no-such-folder/mx/"), QStringLiteral("/")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DriveRootOf(c.path), c.root) << c.path.toStdString();
}

TEST(RebasePathTest, MovesOnlyPathsWithinTheOldRoot) {
    // A separator at the end of the old or new root makes no difference, and the result ends as
    // the path did: "/media/u/OLD" becomes "/media/u/NEW" without a slash. OLDER and old do not
    // match OLD, and an empty old root matches nothing.
    const struct {
        const char16_t* path;
        const char16_t* from;
        const char16_t* to;
        const char16_t* expected;
    } cases[] = {
        {u"/media/u/OLD/mx/", u"/media/u/OLD/", u"/media/u/NEW/", u"/media/u/NEW/mx/"},
        {u"/media/u/OLD/mx/ny.kdr", u"/media/u/OLD", u"/media/u/NEW", u"/media/u/NEW/mx/ny.kdr"},
        {u"/media/u/OLD", u"/media/u/OLD/", u"/media/u/NEW/", u"/media/u/NEW"},
        {u"/media/u/OLD/mx/", u"/media/u/OLD/", u"/", u"/mx/"},
        {u"/media/u/OLDER/mx/", u"/media/u/OLD/", u"/media/u/NEW/", u"/media/u/OLDER/mx/"},
        {u"/media/u/old/mx/", u"/media/u/OLD/", u"/media/u/NEW/", u"/media/u/old/mx/"},
        {u"/home/u/mx/", u"/media/u/OLD/", u"/media/u/NEW/", u"/home/u/mx/"},
        {u"/home/u/mx/", u"", u"/media/u/NEW/", u"/home/u/mx/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            RebasePath(QString::fromUtf16(c.path), QString::fromUtf16(c.from), QString::fromUtf16(c.to)),
            QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.path).toStdString();
    }
}

} // namespace
} // namespace kdr::test
