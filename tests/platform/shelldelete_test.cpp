/*
 * Checks both ways of deleting a path: into the user's trash when the second argument is true,
 * outright when it is false. The fixture points XDG_DATA_HOME at its temporary folder, so the
 * trash appears at data/Trash and its contents can be read back. Failure cases check the return
 * value and also that nothing else was touched. Tests that change the current folder restore it
 * before their later checks.
 */
#include "shelldelete.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kdr::test {
namespace {

class ShellDeleteTest : public PlatformTest {
protected:
    QString TrashFiles(const QString& name) const { return Path(QStringLiteral("data/Trash/files/")) + name; }
};

TEST_F(ShellDeleteTest, RecycledFileGoesToTheTrashOfXdgDataHome) {
    const QString file = Path(QStringLiteral("home/mx/ny5.kdr"));
    ASSERT_TRUE(WriteFile(file, "history bytes"));
    EXPECT_TRUE(ShellDelete(file, true));
    EXPECT_FALSE(QFileInfo::exists(file));
    // Reading the bytes back from the trash shows that the file was moved there and not just
    // removed. The .trashinfo file checked next is the trash's own record of the item.
    EXPECT_EQ(ReadFile(TrashFiles(QStringLiteral("ny5.kdr"))), "history bytes");
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("data/Trash/info/ny5.kdr.trashinfo"))));
}

TEST_F(ShellDeleteTest, RecycledFolderGoesToTheTrashWithItsContents) {
    const QString folder = Path(QStringLiteral("home/alerts"));
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("/sub/m1.rtf"), "message"));
    EXPECT_TRUE(ShellDelete(folder, true));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(ReadFile(TrashFiles(QStringLiteral("alerts/sub/m1.rtf"))), "message");
}

TEST_F(ShellDeleteTest, HomeTrashIsMadeWhenTheDataFolderIsNew) {
    // None of the three nested folders exists yet, so the call has to create the whole chain
    // before it can move the file.
    m_env.Set("XDG_DATA_HOME", Path(QStringLiteral("new/data/home")));
    const QString file = Path(QStringLiteral("home/fresh.kdr"));
    ASSERT_TRUE(WriteFile(file, "x"));
    EXPECT_TRUE(ShellDelete(file, true));
    EXPECT_EQ(ReadFile(Path(QStringLiteral("new/data/home/Trash/files/fresh.kdr"))), "x");
}

TEST_F(ShellDeleteTest, UnusableTrashRefusesAndLeavesTheFileInPlace) {
    // A plain file takes the place of the trash folder, so nothing can be moved into it. The call
    // must then fail and not turn into an outright delete.
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("data/Trash")), "not a folder"));
    const QString file = Path(QStringLiteral("home/stay.kdr"));
    ASSERT_TRUE(WriteFile(file, "x"));
    const QString previous = QDir::currentPath();
    // With home as the current folder, a trash path that came out empty and was used as a relative
    // one would show up as home/files, which the last check rules out.
    ASSERT_TRUE(QDir::setCurrent(Path(QStringLiteral("home"))));
    const bool deleted = ShellDelete(file, true);
    QDir::setCurrent(previous);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(ReadFile(file), "x");
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("home/files"))));
}

TEST_F(ShellDeleteTest, DeletesFilesAndWholeFoldersOutrightWithoutTrash) {
    const QString file = Path(QStringLiteral("home/a.kdr"));
    const QString folder = Path(QStringLiteral("home/folder"));
    ASSERT_TRUE(WriteFile(file, "a"));
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("/deep/b.kdr"), "b"));
    EXPECT_TRUE(ShellDelete(file, false));
    EXPECT_TRUE(ShellDelete(folder, false));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("data/Trash"))));
}

TEST_F(ShellDeleteTest, LinkToAFolderIsRemovedAndItsTargetKept) {
    const QString target = Path(QStringLiteral("home/keep"));
    ASSERT_TRUE(WriteFile(target + QStringLiteral("/precious.kdr"), "keep me"));
    // The link is made anew in each round, which works because the round before has removed it.
    for (const bool recycle : {false, true}) {
        const QString link = Path(QStringLiteral("home/link"));
        ASSERT_TRUE(QFile::link(target, link));
        EXPECT_TRUE(ShellDelete(link, recycle));
        // isSymLink looks at the link itself, whereas exists would follow it to the target.
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_EQ(ReadFile(target + QStringLiteral("/precious.kdr")), "keep me") << recycle;
    }
}

TEST_F(ShellDeleteTest, FailsForNothingToDeleteOrARoot) {
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Path(QStringLiteral("home"))));
    // An empty path must not be taken for the current folder. This file lies there and would
    // vanish if it were.
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("home/current.kdr")), "x"));
    for (const bool recycle : {false, true}) {
        EXPECT_FALSE(ShellDelete(QString(), recycle));
        EXPECT_FALSE(ShellDelete(Path(QStringLiteral("home/missing.kdr")), recycle));
        EXPECT_FALSE(ShellDelete(QStringLiteral("/"), recycle));
    }
    QDir::setCurrent(previous);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("home/current.kdr"))));
}

TEST_F(ShellDeleteTest, ListDeletesEveryPathAndReportsAnyFailure) {
    // The missing path stands in the middle: b after it must still be deleted, while the result
    // for the whole list is false.
    const QStringList paths{Path(QStringLiteral("home/a.kdr")), Path(QStringLiteral("home/missing.kdr")),
                            Path(QStringLiteral("home/b.kdr"))};
    ASSERT_TRUE(WriteFile(paths[0], "a"));
    ASSERT_TRUE(WriteFile(paths[2], "b"));
    EXPECT_FALSE(ShellDelete(paths, true));
    EXPECT_FALSE(QFileInfo::exists(paths[0]));
    EXPECT_FALSE(QFileInfo::exists(paths[2]));
    ASSERT_TRUE(WriteFile(paths[0], "a"));
    EXPECT_TRUE(ShellDelete(QStringList{paths[0]}, false));
}

} // namespace
} // namespace kdr::test
