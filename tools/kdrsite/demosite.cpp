#include "demosite.h"

#include "process.h"
#include "qevutils.h"
#include "samplehistories.h"
#include "upgradesignature.h"
#include "uzvvers.h"

#include <QFile>
#include <QString>
#include <fstream>
#include <map>
#include <sstream>

namespace kdr {

namespace {

namespace fs = std::filesystem;

// Locations of the sample histories; any other gets its code as its name.
const std::map<std::string, std::string> kDemoLocations = {
    {"can", "Canada"}, {"oh", "Ohio"}, {"pa", "Pennsylvania"}, {"tx", "Texas"}, {"us", "United States"}};

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw tSiteError(file.string() + ": cannot be written");
}

std::string DemoAbbreviations(const fs::path& histories) {
    std::map<std::string, std::string> lines;
    for (const fs::directory_entry& entry : fs::directory_iterator(histories)) {
        const std::string abbrev = AbbrevFromFileName(LowerCase(entry.path().stem().string()));
        const auto known = kDemoLocations.find(abbrev);
        lines[abbrev] = known != kDemoLocations.end() ? known->second : UpperCase(abbrev);
    }
    std::string text;
    for (const auto& [abbrev, location] : lines)
        text += abbrev + '=' + location + "\r\n";
    return text;
}

std::string DemoConfig(const std::string& newVersion) {
    return "; The demo site's configuration: kdrsite build --config with this file publishes the same "
           "site.\r\n"
           "[site]\r\nUpgradeFolder=exes\r\nMessageFolder=messages\r\n\r\n"
           "[upgrade kdredit]\r\nMinVersion=1.0.0.0\r\nNewVersion=" +
           newVersion +
           "\r\nInstaller=kdredit-setup.sh\r\n\r\n"
           "[upgrade kdrhttp]\r\nMinVersion=1.0.0.0\r\nNewVersion=" +
           newVersion +
           "\r\nInstaller=kdrhttp-setup.sh\r\n\r\n"
           "[message welcome]\r\nStart=1/1/2020\r\nDays=36500\r\nTitle=Welcome to the demo site\r\n"
           "RequireAll=\r\nRequireNone=\r\nRequireOne=\r\nFile=welcome.rtf\r\n";
}

} // namespace

const char* const kDemoMessageLink = "https://www.example.com/drawfetch-news";

const char* const kDemoMessage =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs24 Welcome to the demo site of the history programs.\\par "
    "Every file here was generated from the project's sample histories.\\par "
    "Read what is new at https://www.example.com/drawfetch-news \\par "
    "Links to local files such as file:///etc/hosts are never opened.\\par}";

void WriteKeyPair(const fs::path& folder, const tSigningKeys& keys) {
    fs::create_directories(folder);
    QFile secret(QString::fromStdString((folder / "upgrade.key").string()));
    // Closed to others before the key is in it.
    if (!secret.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !secret.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        throw tSiteError(secret.fileName().toStdString() +
                         ": cannot be created (an existing key is never replaced)");
    const std::string line = keys.secretKey + '\n';
    if (secret.write(line.data(), static_cast<qint64>(line.size())) != static_cast<qint64>(line.size()) ||
        !secret.flush())
        throw tSiteError(secret.fileName().toStdString() + ": cannot be written");
    WriteText(folder / "upgrade.pub", keys.publicKey + '\n');
}

std::string ReadKeyFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw tSiteError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Trim(text.str());
}

tDemoSite BuildDemoSite(const fs::path& out) {
    PrepareOutputFolder(out);
    // Marks the folder as kdrsite's before the inputs go in, so a later build may reuse it.
    WriteText(out / ".kdrsite", "kdrsite output\n");
    const fs::path source = out / "source";
    fs::remove_all(source);
    fs::remove_all(out / "keys");

    std::string error;
    if (WriteSampleHistories((source / "histories").string(), error).empty())
        throw tSiteError("the sample histories cannot be written: " + error);
    WriteText(source / "abbrev.dat", DemoAbbreviations(source / "histories"));
    const std::string newVersion = RaiseLastNumber(ProgramVersion().toStdString());
    WriteText(source / "kdrsite.ini", DemoConfig(newVersion));
    for (const char* program : {"kdredit", "kdrhttp"})
        WriteText(source / (std::string(program) + "-setup.sh"),
                  std::string("#!/bin/sh\necho \"Demo installer of ") + program + " " + newVersion +
                      " started with: $*\"\n");
    WriteText(source / "welcome.rtf", kDemoMessage);

    const tSigningKeys keys = GenerateSigningKeys();
    WriteKeyPair(out / "keys", keys);

    tSiteBuildOptions options;
    options.histories = source / "histories";
    options.abbrev = source / "abbrev.dat";
    options.config = ReadSiteConfig(source / "kdrsite.ini");
    options.secretKey = keys.secretKey;
    options.out = out;
    return {BuildSite(options), keys.publicKey};
}

} // namespace kdr
