/*
 * Checks where the programs' shared folders and shipped data files are found. A KDR_* variable
 * overrides a folder; without one the location comes from the user's XDG settings or, for program
 * files, from where the running program lies. Because the program's own location matters, one case
 * asks a separate helper process. The shipped data test passes the program path as an argument and
 * needs no such process.
 */
#include "shellfolders.h"
#include "testenv.h"

#include <QDir>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace kdr::test {
namespace {

class SpecialFoldersTest : public PlatformTest {};

struct Redirection {
    ShellFolder folder;
    const char* variable;
};

const Redirection kRedirections[] = {
    {ShellFolder::sfCommonDocuments, "KDR_COMMON_DOCUMENTS"},
    {ShellFolder::sfCommonAppData, "KDR_COMMON_APPDATA"},
    {ShellFolder::sfProgramFiles, "KDR_PROGRAM_FILES"},
    {ShellFolder::sfDesktop, "KDR_DESKTOP"},
};

TEST_F(SpecialFoldersTest, EveryFolderFollowsItsVariableWithoutTrailingSeparator) {
    for (const Redirection& r : kRedirections) {
        SCOPED_TRACE(r.variable);
        // The variable's name is part of the path, so each target is unique and the inner loop
        // notices a folder that follows the wrong variable. The capitals and the space must
        // survive.
        const QString target = Path(QStringLiteral("Mixed Case/") + QString::fromLatin1(r.variable));
        m_env.Set(r.variable, target + QStringLiteral("//"));
        EXPECT_EQ(SpecialFolder(r.folder), target);
        for (const Redirection& other : kRedirections) {
            if (other.folder != r.folder) {
                EXPECT_NE(SpecialFolder(other.folder), target);
            }
        }
        // Without this the variable would stay set in the next round, and more than one folder
        // would be redirected at a time.
        m_env.Unset(r.variable);
    }
}

TEST_F(SpecialFoldersTest, RelativeRedirectionBecomesAbsolute) {
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    // "./" drops out and "top/.." cancels itself, which leaves desk/here below the current folder.
    // None of these folders has to exist.
    m_env.Set("KDR_DESKTOP", QStringLiteral("desk/./top/../here"));
    const QString desktop = SpecialFolder(ShellFolder::sfDesktop);
    QDir::setCurrent(previous);
    // The system reports the current folder with links resolved, while the temporary path may lead
    // through one, hence canonicalPath.
    EXPECT_EQ(desktop, QDir(m_dir.path()).canonicalPath() + QStringLiteral("/desk/here"));
}

TEST_F(SpecialFoldersTest, DefaultsAreTheUsersXdgFolders) {
    EXPECT_EQ(SpecialFolder(ShellFolder::sfCommonDocuments), Path(QStringLiteral("home/Documents")));
    EXPECT_EQ(SpecialFolder(ShellFolder::sfCommonAppData), Path(QStringLiteral("data")));
    EXPECT_EQ(SpecialFolder(ShellFolder::sfDesktop), Path(QStringLiteral("home/Desktop")));

    // The file is written after the defaults were read in the same process, so the folders must be
    // looked up again on the next call. $HOME in it stands for the fixture's home.
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("config/user-dirs.dirs")),
                          "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"));
    EXPECT_EQ(SpecialFolder(ShellFolder::sfCommonDocuments), Path(QStringLiteral("home/Dokumente")));
    EXPECT_EQ(SpecialFolder(ShellFolder::sfDesktop), Path(QStringLiteral("home/Schreibtisch")));
}

TEST_F(SpecialFoldersTest, CommonDocumentsKeepsCaseAndHasOneTrailingSeparator) {
    const QString target = Path(QStringLiteral("Shared Docs"));
    for (const QString& value : {target, target + u'/', target + QStringLiteral("///")}) {
        m_env.Set("KDR_COMMON_DOCUMENTS", value);
        EXPECT_EQ(CommonDocumentsFolder(), target + u'/') << value.toStdString();
    }
    // The root is already its own separator: it must become neither "//" nor an empty text.
    m_env.Set("KDR_COMMON_DOCUMENTS", QStringLiteral("/"));
    EXPECT_EQ(CommonDocumentsFolder(), QStringLiteral("/"));
    m_env.Set("KDR_PROGRAM_FILES", Path(QStringLiteral("Programs")));
    EXPECT_EQ(ProgramFilesFolder(), Path(QStringLiteral("Programs")));
}

TEST_F(SpecialFoldersTest, ProgramOutsideABinFolderIsNotBelowProgramFiles) {
    // The test program does not lie in a bin folder, so the prefix set at build time is expected
    // instead of one derived from its path.
    EXPECT_EQ(ProgramFilesFolder(), QStringLiteral(KDR_TEST_INSTALL_PREFIX));
    EXPECT_FALSE(ExecutableFilePath().startsWith(ProgramFilesFolder() + u'/'));
}

TEST_F(SpecialFoldersTest, ProgramInABinFolderHasItsPrefixAsProgramFiles) {
    QProcess helper;
    helper.start(QStringLiteral(KDR_PLATFORM_HELPER), {QStringLiteral("prefix")});
    ASSERT_TRUE(helper.waitForFinished(10000));
    // The first ".." removes the program's name and the second its bin folder: /x/bin/helper gives
    // /x.
    const QString prefix =
        QDir(QStringLiteral(KDR_PLATFORM_HELPER) + QStringLiteral("/../..")).absolutePath();
    EXPECT_EQ(QString::fromUtf8(helper.readAllStandardOutput()).trimmed(), QDir::cleanPath(prefix));
}

class ShippedDataTest : public PlatformTest {};

TEST_F(ShippedDataTest, BesideTheProgramFirstThenTheInstalledDataFolder) {
    const QString shared = QStringLiteral(KDR_TEST_DATA_SUBDIR "/products.ini");
    struct Case {
        const char* what;
        QString program;
        QStringList present;
        QString expected;
    };
    // A file beside the program wins over the installed one. If neither exists, the path beside
    // the program is still returned. In "not installed" the program is not in a bin folder, so the
    // shared file is ignored although it is there.
    const Case cases[] = {
        {"installed", u"usr/bin/kdrhttp"_s, {u"usr/"_s + shared}, u"usr/"_s + shared},
        {"beside wins",
         u"usr/bin/kdrhttp"_s,
         {u"usr/bin/products.ini"_s, u"usr/"_s + shared},
         u"usr/bin/products.ini"_s},
        {"nowhere", u"usr/bin/kdrhttp"_s, {}, u"usr/bin/products.ini"_s},
        {"not installed",
         u"build/kdrhttp/kdrhttp"_s,
         {u"build/"_s + shared},
         u"build/kdrhttp/products.ini"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a root of its own, so files written for one cannot be found by another.
        const QString root = Path(QString::fromLatin1(c.what)) + u'/';
        for (const QString& file : c.present)
            ASSERT_TRUE(WriteFile(root + file, "[inventory]\n"));
        EXPECT_EQ(ShippedDataFile(root + c.program, u"products.ini"_s), root + c.expected);
    }
}

} // namespace
} // namespace kdr::test
