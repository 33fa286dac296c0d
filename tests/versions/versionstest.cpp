#include "versionstest.h"

#include <QFile>
#include <filesystem>
#include <fstream>

namespace kdr::test {

void VersionsTest::SetUp() {
    ASSERT_TRUE(site.isValid());
    ASSERT_TRUE(shared.isValid());
    server = std::make_unique<SiteServer>(site.path().toStdString());
    ASSERT_TRUE(server->Start());
    address = server->Address();
    const std::filesystem::path versionsFile = site.filePath(QStringLiteral("exes/zvvers.dat")).toStdString();
    server->AddHandler("/exes/zvvers.dat", [versionsFile, count = versionsRequests](
                                               const httplib::Request&, httplib::Response& response) {
        ++*count;
        std::ifstream in(versionsFile, std::ios::binary);
        if (!in) {
            response.status = 404;
            return;
        }
        const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        response.set_content(body, "application/octet-stream");
    });
}

tVersionsSetup VersionsTest::VersionsSetup() {
    tVersionsSetup setup;
    setup.vendor.site = address;
    setup.vendor.upgradePublicKey = Keys().publicKey;
    setup.vendor.versionsMask = 0x0F0F1234;
    setup.testMode = testMode;
    setup.sharedDir = shared.path();
    setup.programFolder = QStringLiteral("/opt/kdr folder");
    setup.prompt = &prompt;
    setup.progress = &progress;
    setup.startProgram = [this](const QString& program, const QStringList& arguments) {
        starts.push_back({program, arguments});
        return startSucceeds;
    };
    setup.clock = [this] { return now; };
    return setup;
}

std::unique_ptr<TzvVers> VersionsTest::CreateLoaded() {
    auto versions = Create();
    versions->ForceDownload();
    return versions;
}

void VersionsTest::Publish(const std::string& path, const std::string& bytes) const {
    const std::filesystem::path file = std::filesystem::path(site.path().toStdString()) / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

void VersionsTest::PublishVersions(const std::string& content) const {
    Publish("exes/zvvers.dat", EncodeVersionsFile(content, 0x0F0F1234));
}

QByteArray VersionsTest::ReadFile(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void VersionsTest::SetFileTime(const QString& path, const QDateTime& time) const {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

const tSigningKeys& VersionsTest::Keys() {
    static const tSigningKeys keys = GenerateSigningKeys();
    return keys;
}

} // namespace kdr::test
