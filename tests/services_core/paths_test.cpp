#include "paths.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kdr {
namespace {

using namespace Qt::StringLiterals;

struct tPathCase {
    const char16_t* input;
    const char16_t* expected;
};

TEST(Paths, TrailingSeparatorRules) {
    const tPathCase strip[] = {{u"", u""}, {u"/", u""}, {u"/a/b///", u"/a/b"}, {u"/a/b", u"/a/b"}};
    for (const auto& c : strip)
        EXPECT_EQ(StripTrailingBackslashes(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected));

    const tPathCase include[] = {{u"", u""}, {u"/", u"/"}, {u"/a//", u"/a/"}, {u"a", u"a/"}};
    for (const auto& c : include)
        EXPECT_EQ(IncludeTrailingBackslash(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected));

    const tPathCase parent[] = {
        {u"/a/b/c", u"/a/b/"}, {u"/a/b/c//", u"/a/b/"}, {u"/a", u"/"}, {u"name", u""}};
    for (const auto& c : parent)
        EXPECT_EQ(ParentFolder(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected));

    const tPathCase slash[] = {
        {u"", u""}, {u"http://host", u"http://host/"}, {u"http://host/", u"http://host/"}};
    for (const auto& c : slash)
        EXPECT_EQ(IncludeTrailingSlash(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected));

    QString text;
    EnsureTrailingChar(u',', text);
    EXPECT_EQ(text, QString());
    text = u"a,b"_s;
    EnsureTrailingChar(u',', text);
    EnsureTrailingChar(u',', text);
    EXPECT_EQ(text, u"a,b,"_s);
}

#ifndef Q_OS_WIN
TEST(Paths, BackslashIsAFileNameCharacterOnLinux) {
    EXPECT_EQ(StripTrailingBackslashes(u"dir\\"_s), u"dir\\"_s);
}
#endif

class PathsOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    void TearDown() override { QDir::setCurrent(m_previous); }
    QString Root() const { return m_dir.path() + u'/'; }

    QTemporaryDir m_dir;
    QString m_previous;
};

TEST_F(PathsOnDisk, ForceFolderMakesARelativePathAbsoluteAndCreatesEveryLevel) {
    QString path = u"one/two/three/"_s;
    ASSERT_TRUE(ForceFolder(path));
    EXPECT_EQ(path, Root() + u"one/two/three/"_s);
    EXPECT_TRUE(QDir(path).exists());

    test::WriteAll(Root() + u"file"_s, "x");
    QString blocked = u"file/sub"_s;
    EXPECT_FALSE(ForceFolder(blocked));
    EXPECT_EQ(blocked, u"file/sub"_s);
}

TEST_F(PathsOnDisk, FolderExistsQuietLooksAtTheFolderPart) {
    QDir().mkpath(Root() + u"sub"_s);
    EXPECT_TRUE(FolderExistsQuiet(Root() + u"sub/"_s));
    EXPECT_TRUE(FolderExistsQuiet(Root() + u"sub/missing.kdr"_s));
    EXPECT_FALSE(FolderExistsQuiet(Root() + u"missing/"_s));
    EXPECT_FALSE(FolderExistsQuiet(Root() + u"missing/file"_s));
    EXPECT_FALSE(FolderExistsQuiet(u"file-without-folder"_s));
}

TEST_F(PathsOnDisk, PortableLayoutNeedsTheMenuProgramBesideTheMxFolder) {
    QDir().mkpath(Root() + u"stick/mx"_s);
    QDir().mkpath(Root() + u"other/mx"_s);
    test::WriteAll(Root() + u"stick/mxmenu.exe"_s, "");
    EXPECT_TRUE(IsPortableLayout(Root() + u"stick/MX/kdredit"_s));
    EXPECT_TRUE(IsPortableLayout(u"/anywhere/MXMENU.EXE"_s));
    EXPECT_FALSE(IsPortableLayout(Root() + u"other/mx/kdredit"_s));
    EXPECT_FALSE(IsPortableLayout(Root() + u"stick/mxdata/kdredit"_s));
}

TEST_F(PathsOnDisk, MutexNameIsTheCleanAbsolutePathInOneWord) {
    EXPECT_EQ(CanonicalPath(u"a/../b/./c"_s), Root() + u"b/c"_s);
    EXPECT_EQ(MutexNameFromPath(u"/Opt/My Apps/c:kdrhttp"_s), u"_opt_my-apps_c~kdrhttp"_s);
}

} // namespace
} // namespace kdr
