#include "inifile.h"
#include "upgradesignature.h"
#include "vendorsettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kdr {
namespace {

TEST(UpgradeSignatureTest, VerifiesOnlyTheSignedBytesWithTheMatchingKey) {
    const tSigningKeys vendor = GenerateSigningKeys();
    const tSigningKeys other = GenerateSigningKeys();
    const std::string installer = "MZ installer bytes";
    const std::string signature = SignInstaller(installer, vendor.secretKey);
    ASSERT_FALSE(signature.empty());
    EXPECT_EQ(signature.find_first_of(",;"), std::string::npos);
    EXPECT_EQ(PublicKeyOf(vendor.secretKey), vendor.publicKey);
    EXPECT_TRUE(IsPublicKey(vendor.publicKey));

    EXPECT_TRUE(VerifyInstaller(installer, signature, vendor.publicKey));
    std::string flipped = signature;
    flipped[5] = flipped[5] == 'A' ? 'B' : 'A';
    const struct {
        const char* what;
        std::string data;
        std::string signature;
        std::string key;
    } refused[] = {
        {"other bytes", installer + ' ', signature, vendor.publicKey},
        {"other key", installer, signature, other.publicKey},
        {"signed by another key", installer, SignInstaller(installer, other.secretKey), vendor.publicKey},
        {"altered signature", installer, flipped, vendor.publicKey},
        {"no signature", installer, "", vendor.publicKey},
        {"cut signature", installer, signature.substr(0, 40), vendor.publicKey},
        {"signature with trailing text", installer, signature + "AAAA", vendor.publicKey},
        {"not base64", installer, std::string(signature.size(), '*'), vendor.publicKey},
        {"no key", installer, signature, ""},
        {"secret key as public key", installer, signature, vendor.secretKey},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(VerifyInstaller(c.data, c.signature, c.key)) << c.what;
    EXPECT_EQ(SignInstaller(installer, vendor.publicKey), "");
    EXPECT_EQ(PublicKeyOf("not a key"), "");
}

TEST(VendorSettingsTest, SectionOverridesDefaultsKeyByKey) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("vendor.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[vendor]\r\nSite=https://updates.example.com:8443\r\nVersionsMask=00ABCDEF\r\n"
               "DiskKeySeed=12345\r\nMessageKeySeed=not a number\r\n");
    file.close();
    const tIniFile ini(path);
    const tVendorSettings defaults;
    const tVendorSettings settings = ReadVendorSettings(ini, QStringLiteral("Vendor"));
    EXPECT_EQ(settings.site, "https://updates.example.com:8443");
    EXPECT_EQ(settings.versionsMask, 0x00ABCDEFu);
    EXPECT_EQ(settings.diskKeySeed, 12345u);
    EXPECT_EQ(settings.messageKeySeed, defaults.messageKeySeed);
    EXPECT_EQ(settings.upgradePublicKey, defaults.upgradePublicKey);
    EXPECT_TRUE(IsPublicKey(defaults.upgradePublicKey));
    EXPECT_EQ(ReadVendorSettings(ini, QStringLiteral("other")).site, defaults.site);
}

} // namespace
} // namespace kdr
