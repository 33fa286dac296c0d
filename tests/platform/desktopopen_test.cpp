#include "desktopopen.h"
#include "testenv.h"

#include <QDir>
#include <QFile>

namespace kdr::test {
namespace {

// The desktop's handler is replaced by a script that records what it was given, one line each.
class DesktopOpenTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        const QString script = Path(QStringLiteral("opener.sh"));
        ASSERT_TRUE(
            WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened.txt\"\n"));
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
        m_env.Set("KDR_OPENER", script);
    }
    QStringList Opened() const {
        return QString::fromUtf8(ReadFile(Path(QStringLiteral("opened.txt"))))
            .split(u'\n', Qt::SkipEmptyParts);
    }
    QStringList WaitForOpened(qsizetype count) const {
        WaitUntil([&] { return Opened().size() >= count; });
        return Opened();
    }
};

TEST_F(DesktopOpenTest, WebAddressGoesToTheHandlerEncoded) {
    EXPECT_TRUE(OpenWebAddress(QStringLiteral(" https://www.example.com/news page?id=5 ")));
    EXPECT_EQ(WaitForOpened(1), QStringList{QStringLiteral("https://www.example.com/news%20page?id=5")});
}

TEST_F(DesktopOpenTest, AnythingButAWebOrMailAddressIsRefused) {
    const char* refused[] = {"file:///etc/passwd",
                             "/usr/bin/xterm",
                             "javascript:alert(1)",
                             "http://",
                             "ftp://example.com/x",
                             "",
                             "-help",
                             "mailto:"};
    for (const char* address : refused)
        EXPECT_FALSE(OpenWebAddress(QString::fromUtf8(address))) << address;
    EXPECT_TRUE(OpenWebAddress(QStringLiteral("mailto:support@example.com")));
    EXPECT_EQ(WaitForOpened(1), QStringList{QStringLiteral("mailto:support@example.com")});
}

TEST_F(DesktopOpenTest, LocalPathGoesToTheHandlerAbsolute) {
    const QString folder = Path(QStringLiteral("home/-odd folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Path(QStringLiteral("home"))));
    const bool opened = OpenLocalPath(QStringLiteral("-odd folder"));
    const bool missing = OpenLocalPath(QStringLiteral("missing"));
    QDir::setCurrent(previous);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(OpenLocalPath(QString()));
    EXPECT_EQ(WaitForOpened(1), QStringList{QDir(folder).canonicalPath()});
}

TEST_F(DesktopOpenTest, ProgramThatCannotStartIsReported) {
    EXPECT_FALSE(StartDetached(Path(QStringLiteral("no-such-installer")), {}));
    EXPECT_FALSE(StartDetached(QString(), {}));
}

} // namespace
} // namespace kdr::test
