#include "inifile.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kdr {
namespace {

using namespace Qt::StringLiterals;

class IniFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path() const { return m_dir.filePath(u"test.ini"_s); }

    QTemporaryDir m_dir;
};

TEST_F(IniFile, ParsesLikeTheOriginalReaderAndWritesCanonicalLines) {
    test::WriteAll(Path(), "stray=before any section\r\n"
                           "; comment\r\n"
                           "  [ Main ]  \r\n"
                           "  Key  =  value with = sign  \n"
                           "\n"
                           "bare line\r"
                           "[other]\r\n"
                           "a=1\r\n"
                           "[MAIN]\r\n"
                           "later=2\r\n");
    const tIniFile ini(Path());
    EXPECT_EQ(ini.Sections(), (QStringList{u"Main"_s, u"other"_s}));
    EXPECT_EQ(ini.ReadString(u"main"_s, u"KEY"_s, u"d"_s), u"value with = sign"_s);
    EXPECT_EQ(ini.ReadString(u"Main"_s, u"later"_s, u"d"_s), u"2"_s);
    EXPECT_EQ(ini.ReadString(u"Main"_s, u"stray"_s, u"d"_s), u"d"_s);
    EXPECT_EQ(ini.ReadString(u"Main"_s, u"bare line"_s, u"d"_s), u"d"_s);
    EXPECT_EQ(ini.Text(),
              "[Main]\r\nKey=value with = sign\r\nbare line\r\nlater=2\r\n\r\n[other]\r\na=1\r\n\r\n");
}

TEST_F(IniFile, KeepsOrderAndWindows1252BytesOfWhatItDoesNotChange) {
    const QByteArray text = "[s]\r\nb=caf\xe9\r\nodd=\x81\x8d\r\na=1\r\n\r\n";
    test::WriteAll(Path(), text);
    tIniFile ini(Path());
    EXPECT_EQ(ini.ReadString(u"s"_s, u"b"_s, QString()), u"caf\u00e9"_s);
    ini.WriteString(u"s"_s, u"A"_s, u"\u20ac"_s);
    ini.WriteString(u"new"_s, u"k"_s, u"v"_s);
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(test::ReadAll(Path()),
              "[s]\r\nb=caf\xe9\r\nodd=\x81\x8d\r\nA=\x80\r\n\r\n[new]\r\nk=v\r\n\r\n");
}

TEST_F(IniFile, AValueCannotAddLinesOfItsOwn) {
    tIniFile ini(Path());
    ini.WriteString(u"s"_s, u"name"_s, u"x\r\n[evil]\nkey=1"_s);
    ASSERT_TRUE(ini.UpdateFile());
    const tIniFile reread(Path());
    EXPECT_EQ(reread.Sections(), QStringList{u"s"_s});
    EXPECT_EQ(reread.ReadString(u"s"_s, u"name"_s, QString()), u"x  [evil] key=1"_s);
}

TEST_F(IniFile, DeletingAKeyRemovesItsDuplicatesToo) {
    test::WriteAll(Path(), "[s]\r\nk=1\r\nK=2\r\n");
    tIniFile ini(Path());
    EXPECT_EQ(ini.ReadString(u"s"_s, u"k"_s, QString()), u"1"_s);
    ini.DeleteKey(u"s"_s, u"k"_s);
    EXPECT_FALSE(ini.ValueExists(u"s"_s, u"k"_s));
}

} // namespace
} // namespace kdr
