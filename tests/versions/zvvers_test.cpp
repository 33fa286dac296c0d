#include "qevutils.h"
#include "versionstest.h"

#include <QFile>

namespace kdr::test {
namespace {

const std::string kOld = "[upgrades=exes]\nkdredit=1.0.0.0,1.1.0.0,,old.exe\n[info]\n[messages=msg]\n[END]\n";
const std::string kNew = "[upgrades=exes]\nkdredit=1.0.0.0,1.2.0.0,,new.exe\n[info]\n[messages=msg]\n"
                         "news=1/5/2026,30,\"News\",,,any\n[End]\n";

using LoadingTest = VersionsTest;

TEST_F(LoadingTest, DiskCopyFromYesterdayIsUsedAtStartAndReplacedByTheNextLoad) {
    PublishVersions(kOld);
    CreateLoaded();
    ASSERT_EQ(*versionsRequests, 1);
    const QByteArray oldCopy = ReadFile(DiskPath());
    // Scrambled on disk: the bytes are not the file as served, and the disk key turns them back.
    std::string plain = oldCopy.toStdString();
    SubtractKey(RandomLetters(VersionsSetup().vendor.diskKeySeed, 25),
                reinterpret_cast<std::uint8_t*>(plain.data()), plain.size());
    EXPECT_EQ(plain, EncodeVersionsFile(kOld, 0x0F0F1234));
    EXPECT_NE(oldCopy.toStdString(), plain);

    SetFileTime(DiskPath(), now.addDays(-1));
    PublishVersions(kNew);
    auto versions = Create();
    EXPECT_EQ(*versionsRequests, 1);
    EXPECT_TRUE(versions->Loaded());
    EXPECT_EQ(versions->NewVersion(versions->FindEntry("kdredit")), "1.1.0.0");
    EXPECT_FALSE(versions->FreshDownload());

    versions->LoadFile();
    EXPECT_EQ(*versionsRequests, 2);
    EXPECT_TRUE(versions->Loaded());
    EXPECT_EQ(versions->NewVersion(versions->FindEntry("kdredit")), "1.2.0.0");
    EXPECT_EQ(versions->Messages(), "[messages=msg]news=1/5/2026,30,\"News\",,,any;");
    EXPECT_EQ(versions->Extra(), "[end]");
    EXPECT_EQ(versions->MessagesFolder(), "msg");
    EXPECT_TRUE(versions->FreshDownload());
    EXPECT_EQ(versions->DiskDate(), now);
    EXPECT_NE(ReadFile(DiskPath()), oldCopy);

    // A copy from today is not fetched again.
    auto again = Create();
    again->LoadFile();
    EXPECT_EQ(*versionsRequests, 2);
    EXPECT_EQ(again->NewVersion(again->FindEntry("kdredit")), "1.2.0.0");
}

TEST_F(LoadingTest, ReportsFilesThatCannotBeUsed) {
    const std::string good = EncodeVersionsFile(kNew, 0x0F0F1234);
    const struct {
        const char* what;
        std::string served; // empty: none
        QString error;
    } cases[] = {
        {"nothing served", "",
         QStringLiteral("No file: ") + QString::fromStdString(address) + QStringLiteral("/exes/zvvers.dat.")},
        {"no signature", "<html>Welcome to the hotspot</html>",
         QStringLiteral("Data is not in correct format")},
        {"bad stream", good.substr(0, good.size() - 5),
         QStringLiteral("Error decompressing file zvvers.dat.")},
    };
    for (const auto& c : cases) {
        QFile::remove(site.filePath(QStringLiteral("exes/zvvers.dat")));
        if (!c.served.empty()) Publish("exes/zvvers.dat", c.served);
        auto versions = CreateLoaded();
        EXPECT_FALSE(versions->Loaded()) << c.what;
        EXPECT_EQ(versions->ErrorText(), c.error) << c.what;
        EXPECT_FALSE(QFile::exists(DiskPath())) << c.what;
    }
}

TEST_F(LoadingTest, DownloadThatIsNoVersionsFileKeepsTheSoundDiskCopy) {
    PublishVersions(kOld);
    CreateLoaded();
    SetFileTime(DiskPath(), now.addDays(-1));
    const QByteArray copy = ReadFile(DiskPath());
    for (const std::string& served :
         {std::string("<html>login</html>"), std::string("#ZVV00000000[only one]\n")}) {
        Publish("exes/zvvers.dat", served);
        auto versions = CreateLoaded();
        EXPECT_FALSE(versions->Loaded());
        EXPECT_FALSE(versions->FreshDownload());
        EXPECT_EQ(ReadFile(DiskPath()), copy);
    }
}

TEST_F(LoadingTest, ForceDownloadReplacesTheCopyAndLeavesNoBackup) {
    PublishVersions(kOld);
    auto versions = CreateLoaded();
    PublishVersions(kNew);
    versions->LoadFile();
    EXPECT_EQ(versions->NewVersion(versions->FindEntry("kdredit")), "1.1.0.0");
    versions->ForceDownload();
    EXPECT_TRUE(versions->Loaded());
    EXPECT_EQ(versions->NewVersion(versions->FindEntry("kdredit")), "1.2.0.0");
    EXPECT_TRUE(QFile::exists(DiskPath()));
    EXPECT_FALSE(QFile::exists(DiskPath() + QStringLiteral(".bak")));
}

TEST_F(LoadingTest, ForceDownloadWithoutSiteKeepsTheOldCopyNotTheBackup) {
    PublishVersions(kOld);
    CreateLoaded();
    const QByteArray copy = ReadFile(DiskPath());
    StopSite();
    for (const int age : {0, 1}) {
        SCOPED_TRACE(age);
        SetFileTime(DiskPath(), now.addDays(-age));
        auto versions = Create();
        ASSERT_TRUE(versions->Loaded());
        versions->ForceDownload();
        EXPECT_EQ(ReadFile(DiskPath()), copy);
        EXPECT_FALSE(QFile::exists(DiskPath() + QStringLiteral(".bak")));
        // Today's copy is read again; yesterday's is stale, so with the site silent nothing is loaded.
        EXPECT_EQ(versions->Loaded(), age == 0);
    }
}

TEST_F(LoadingTest, TestModeFetchesTheTestFileAndOffersOneVersionMore) {
    Publish("exes/tzvvers.dat",
            EncodeVersionsFile("[u]\nkdredit=1.0.0.0,1.0.9.99,,a.exe\n[s]\n[m]\n[e]\n", 0x0F0F1234));
    testMode = true;
    auto versions = CreateLoaded();
    ASSERT_TRUE(versions->Loaded());
    EXPECT_EQ(versions->Url(), address + "/exes/tzvvers.dat");
    EXPECT_EQ(versions->UpgradeOffer("kdredit", "1.0.9.99"), "1.0.9.100");
    EXPECT_EQ(versions->UpgradeOffer("kdredit", "1.0.9.100"), "");
}

TEST(UpgradeOfferTest, OffersOnlyBetweenMinimumAndNewVersion) {
    const struct {
        const char* running;
        const char* minimum;
        const char* offered;
        bool testMode;
        const char* expected;
    } cases[] = {
        {"1.0.0.0", "1.0.0.0", "1.2.0.0", false, "1.2.0.0"},
        {"1.1.9.9", "1.0.0.0", "1.2.0.0", false, "1.2.0.0"},
        {"1.2.0.0", "1.0.0.0", "1.2.0.0", false, ""},
        {"1.3.0.0", "1.0.0.0", "1.2.0.0", false, ""},
        {"0.9.0.0", "1.0.0.0", "1.2.0.0", false, ""},
        {"2.0.1.35", "1.0.0.0", "2.0.1.35", true, "2.0.1.36"},
        {"2.0.1.36", "1.0.0.0", "2.0.1.35", true, ""},
        {"0.9.0.0", "1.0.0.0", "1.2.0.0", true, ""},
    };
    QTemporaryDir shared;
    for (const auto& c : cases) {
        tVersionsSetup setup;
        setup.vendor.site = "127.0.0.1:1";
        setup.testMode = c.testMode;
        setup.sharedDir = shared.path();
        const std::string content =
            std::string("[u]\nkdredit=") + c.minimum + ',' + c.offered + ",,a.exe\n[s]\n[m]\n[e]\n";
        QFile file(
            shared.filePath(c.testMode ? QStringLiteral("tzvvers.dat") : QStringLiteral("zvvers.dat")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        std::string scrambled = EncodeVersionsFile(content, setup.vendor.versionsMask);
        AddKey(RandomLetters(setup.vendor.diskKeySeed, 25), reinterpret_cast<std::uint8_t*>(scrambled.data()),
               scrambled.size());
        file.write(scrambled.data(), static_cast<qint64>(scrambled.size()));
        file.close();
        const TzvVers versions(std::move(setup));
        ASSERT_TRUE(versions.Loaded());
        EXPECT_EQ(versions.UpgradeOffer("kdredit", c.running), c.expected) << c.running << ' ' << c.offered;
        EXPECT_EQ(versions.UpgradeOffer("kdrhttp", c.running), "");
    }
}

TEST(RaiseLastNumberTest, IncrementsTheLastNumberWithCarry) {
    const struct {
        const char* version;
        const char* raised;
    } cases[] = {{"1.0.1.9", "1.0.1.10"},   {"2.0.1.35", "2.0.1.36"},
                 {"1.0.9.99", "1.0.9.100"}, {"9", "10"},
                 {"1.0.", "1.0.1"},         {"", "1"}};
    for (const auto& c : cases)
        EXPECT_EQ(RaiseLastNumber(c.version), c.raised) << c.version;
}

using TransferTest = VersionsTest;

TEST_F(TransferTest, WebGetFileShowsProgressAndReportsFailures) {
    const std::string index(70000, 'i');
    Publish("update/kdr/kdrindex.dat", index);
    PublishVersions(kNew);
    auto versions = CreateLoaded();
    const std::string hostAndPath = address.substr(7) + "/update/kdr/kdrindex.dat";
    EXPECT_EQ(versions->WebFileSize(hostAndPath), 70000);
    EXPECT_GT(versions->WebFileDate(hostAndPath), ToDayNumber(2020, 1, 1));
    EXPECT_EQ(versions->WebGetText(hostAndPath), index);

    std::string text;
    EXPECT_TRUE(versions->WebGetFile(QStringLiteral("Index of History Files"), hostAndPath, text));
    EXPECT_EQ(text, index);
    EXPECT_EQ(versions->ErrorText(), QString());
    EXPECT_TRUE(progress.events.contains(QStringLiteral("title: Index of History Files")));
    EXPECT_TRUE(progress.events.contains(QStringLiteral("file: kdrindex.dat")));
    EXPECT_TRUE(progress.events.contains(QStringLiteral("amount: 70,000 of 70,000 bytes")));
    EXPECT_EQ(progress.events.last(), QStringLiteral("close"));
    EXPECT_EQ(progress.positions.back(), 70000);

    progress.userActions.push_back([](tDownloadProgress& window) { window.Cancel(); });
    EXPECT_FALSE(versions->WebGetFile(QStringLiteral("Index"), hostAndPath, text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(versions->ErrorText(), QStringLiteral("Download Cancelled!"));

    EXPECT_FALSE(versions->WebGetFile(QStringLiteral("USA set"), address + "/ship/usa.exe", text));
    EXPECT_EQ(versions->ErrorText(), QStringLiteral("File was not found on site: USA set"));
    // A failed transfer says nothing about the versions data.
    EXPECT_TRUE(versions->Loaded());
}

TEST_F(TransferTest, FetchesAndUnpacksVendorMessages) {
    PublishVersions(kNew);
    const std::string text = "{\\rtf1 Hello}";
    Publish("msg/news.dat", PackMessage(text, VersionsSetup().vendor.messageKeySeed));
    Publish("msg/bad.dat", PackMessage(text, VersionsSetup().vendor.messageKeySeed + 1));
    auto versions = CreateLoaded();
    EXPECT_EQ(versions->FetchMessage("news"), text);
    EXPECT_EQ(versions->FetchMessage("bad"), "");
    EXPECT_EQ(versions->FetchMessage("missing"), "");
}

} // namespace
} // namespace kdr::test
