#include "versionstest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace kdr::test {
namespace {

const std::string kInstaller = "#!/bin/sh\necho installed\n" + std::string(50000, '#') + "\n";

class UpgradeTest : public VersionsTest {
protected:
    // The installer on the site, and a versions file whose kdredit entry names it with the given signature.
    void PublishEntry(const std::string& fileName, const std::string& bytes, const std::string& signature) {
        Publish("exes/" + fileName, bytes);
        PublishVersions("[upgrades=exes]\nkdredit=1.0.0.0,1.2.0.0,," + fileName +
                        (signature.empty() ? std::string() : "," + signature) +
                        "\n[info]\n[messages=msg]\n[end]\n");
    }
    void PublishSigned(const std::string& fileName, const std::string& bytes) {
        PublishEntry(fileName, bytes, SignInstaller(bytes, Keys().secretKey));
    }
    QString Target(const QString& name = QStringLiteral("kdredit-setup.exe")) const {
        return shared.filePath(name);
    }
    // The one "Upgrade Failed" message shown.
    tPromptMessage Failure() const {
        EXPECT_EQ(prompt.shown.size(), 1u);
        return prompt.shown.empty() ? tPromptMessage() : prompt.shown.front();
    }
};

TEST_F(UpgradeTest, SignedInstallerIsSavedAndStarted) {
    PublishSigned("kdredit-setup.exe", kInstaller);
    auto versions = CreateLoaded();
    EXPECT_TRUE(versions->GetUpgrade("kdredit", QStringLiteral("History Editor")));
    EXPECT_TRUE(prompt.shown.empty());
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, Target());
    EXPECT_EQ(starts[0].arguments, QStringList({QStringLiteral("/dir=/opt/kdr folder/")}));
    EXPECT_EQ(ReadFile(Target()).toStdString(), kInstaller);
    EXPECT_TRUE(QFileInfo(Target()).isExecutable());
    EXPECT_TRUE(progress.events.contains(QStringLiteral("title: History Editor")));
    EXPECT_TRUE(progress.events.contains(QStringLiteral("file: kdredit-setup.exe")));
    EXPECT_EQ(progress.positions.back(), static_cast<qint64>(kInstaller.size()));
}

TEST_F(UpgradeTest, RefusesInstallersWithoutTheVendorsSignature) {
    const std::string tampered = kInstaller + "rm -rf $HOME\n";
    const tSigningKeys other = GenerateSigningKeys();
    const struct {
        const char* what;
        std::string signature;
        std::string served;
        const char* says;
    } cases[] = {
        {"no signature", "", kInstaller, "gives no signature"},
        {"signed by another key", SignInstaller(kInstaller, other.secretKey), kInstaller, "valid signature"},
        {"installer replaced", SignInstaller(kInstaller, Keys().secretKey), tampered, "valid signature"},
        {"signature garbled", "not-a-signature", kInstaller, "valid signature"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Target());
        {
            QFile old(Target());
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old installer");
        }
        prompt.shown.clear();
        PublishEntry("kdredit-setup.exe", c.served, c.signature);
        auto versions = CreateLoaded();
        ASSERT_TRUE(versions->Loaded());
        EXPECT_FALSE(versions->GetUpgrade("kdredit", QStringLiteral("History Editor")));
        EXPECT_TRUE(starts.empty());
        EXPECT_EQ(ReadFile(Target()), QByteArray("old installer"));
        const tPromptMessage failure = Failure();
        EXPECT_EQ(failure.title, QStringLiteral("Upgrade Failed"));
        EXPECT_EQ(failure.icon, tPromptIcon::Error);
        EXPECT_TRUE(failure.instruction.contains(QLatin1String(c.says))) << failure.instruction.toStdString();
        EXPECT_EQ(failure.instruction, versions->ErrorText());
        EXPECT_TRUE(failure.content.contains(QStringLiteral("kdredit-setup.exe Install Error.")));
    }
}

TEST_F(UpgradeTest, ReportsEachFailureInTheUpgradeFailedDialog) {
    Publish("exes/kdredit-setup.exe", kInstaller);
    const std::string signature = SignInstaller(kInstaller, Keys().secretKey);
    const auto cancel = [](tDownloadProgress& window) { window.Cancel(); };
    const struct {
        const char* what;
        std::string key;
        std::string fileName;
        bool cancel;
        bool starts;
        QString error;
    } cases[] = {
        {"no entry", "kdrhttp", "kdredit-setup.exe", false, true,
         QStringLiteral("Versions file does not show an upgrade for key, kdrhttp")},
        {"installer missing", "kdredit", "missing.exe", false, true,
         QStringLiteral(
             "Upgrade item was found in the versions file\rbut upgrade file was NOT found on web site.")},
        {"cancelled", "kdredit", "kdredit-setup.exe", true, true, QStringLiteral("Download Cancelled!")},
        {"installer not started", "kdredit", "kdredit-setup.exe", false, false,
         QStringLiteral("Unable to start the upgrade installer ") +
             shared.filePath(QStringLiteral("kdredit-setup.exe")) + QStringLiteral(".")},
        {"name is a parent folder", "kdredit", "..", false, true,
         QStringLiteral("The versions file names no usable installer file (\"..\").")},
        {"no installer name", "kdredit", "", false, true,
         QStringLiteral("The versions file names no usable installer file (\"\").")},
        {"name with a backslash", "kdredit", "..\\..\\evil.exe", false, true,
         QStringLiteral("The versions file names no usable installer file (\"..\\..\\evil.exe\").")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompt.shown.clear();
        starts.clear();
        startSucceeds = c.starts;
        PublishVersions("[upgrades=exes]\nkdredit=1.0.0.0,1.2.0.0,," + c.fileName + "," + signature +
                        "\n[info]\n[messages=msg]\n[end]\n");
        auto versions = CreateLoaded();
        if (c.cancel) progress.userActions.push_back(cancel);
        EXPECT_FALSE(versions->GetUpgrade(c.key, QStringLiteral("History Editor")));
        EXPECT_EQ(versions->ErrorText(), c.error);
        const tPromptMessage failure = Failure();
        EXPECT_EQ(failure.title, QStringLiteral("Upgrade Failed"));
        EXPECT_EQ(failure.instruction, c.error);
        // No advice to write in when the user stopped it.
        EXPECT_EQ(failure.content.isEmpty(), c.cancel);
        if (!c.cancel) {
            EXPECT_TRUE(failure.content.startsWith(
                QStringLiteral("Please advise Zentavo by email, support@zentavo.com")));
        }
        EXPECT_EQ(starts.size(), c.starts ? 0u : 1u);
    }
}

TEST_F(UpgradeTest, InstallerStillRunningStopsTheUpgradeAndKeepsTheOldFile) {
    PublishSigned("kdredit-setup.exe", kInstaller);
    // A process whose program file has the installer's name.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), Target()));
    QProcess running;
    running.start(Target(), {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted());
    const QByteArray old = ReadFile(Target());

    auto versions = CreateLoaded();
    EXPECT_FALSE(versions->GetUpgrade("kdredit", QStringLiteral("History Editor")));
    running.kill();
    running.waitForFinished();
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(ReadFile(Target()), old);
    const tPromptMessage failure = Failure();
    EXPECT_EQ(failure.title, QStringLiteral("UpgradeFailed"));
    EXPECT_TRUE(failure.instruction.startsWith(QStringLiteral("The previous version of ") + Target() +
                                               QStringLiteral(" is apparently still running")));
    EXPECT_TRUE(failure.instruction.endsWith(QStringLiteral("should appear as kdredit-setup.exe.")));
}

TEST_F(UpgradeTest, StartsTheDownloadedInstallerForReal) {
    const QString marker = shared.filePath(QStringLiteral("installed"));
    const std::string script = "#!/bin/sh\necho \"$1\" > '" + marker.toStdString() + "'\n";
    PublishSigned("kdredit-setup.sh", script);
    tVersionsSetup setup = VersionsSetup();
    setup.startProgram = nullptr;
    TzvVers versions(std::move(setup));
    versions.LoadFile();
    ASSERT_TRUE(versions.GetUpgrade("kdredit", QStringLiteral("History Editor")));
    QElapsedTimer waited;
    waited.start();
    while (ReadFile(marker).isEmpty() && waited.elapsed() < 10000)
        QThread::msleep(10);
    EXPECT_EQ(ReadFile(marker), QByteArray("/dir=/opt/kdr folder/\n"));
}

} // namespace
} // namespace kdr::test
