/*
 * Reads the INI configuration into a tSiteConfig and refuses whatever could not be published under
 * it. ReadSiteConfig only collects and converts; a value it cannot convert is stored in a form
 * that CheckSiteConfig rejects. BuildSite calls CheckSiteConfig again, so a configuration filled
 * in by code meets the same rules. Most of those rules protect the versions file, where commas,
 * semicolons, quotes and line ends separate fields and entries, and the web paths made from folder
 * and file names.
 */
#include "siteconfig.h"

#include "daynumber.h"
#include "inifile.h"
#include "qevutils.h"
#include "textcodec.h"
#include "uzvvers.h"

#include <QString>

namespace kdr {

// Printed after the usage text by --help. The fallback of 30 days in ReadSiteConfig must stay in
// step with what is shown here.
const char* const kSiteConfigHelp =
    R"(Site configuration (--config FILE), an INI file; relative paths are taken from its folder:

  [vendor]                    values the programs must share; each key is optional
  VersionsMask=C84767E6       XOR mask of the versions file's length (8 hex digits)
  MessageKeySeed=1408625620   seed of the message files' scrambling key

  [site]
  UpgradeFolder=exes          web folder of the installers
  MessageFolder=messages      web folder of the message files

  [upgrade kdredit]           one section per program key
  MinVersion=1.0.0.0          oldest version offered the upgrade
  NewVersion=1.2.0.0          version of the installer
  Installer=setup/kdredit-setup.exe   published under its file name, signed with --signing-key

  [message news2026]          one section per message; published as <MessageFolder>/news2026.dat
  Start=1/5/2026              first day on offer (month/day/year)
  Days=30                     days on offer after the start
  Title=New release           no commas, semicolons or quotes
  RequireAll=                 product keys (blank-separated); "any" means every product
  RequireNone=
  RequireOne=
  File=messages/news2026.rtf  the message as rich text
)";

namespace {

// The blank is part of the prefix: "[upgrade kdredit]" matches, while "[upgradekdredit]" ends up
// as an unknown section.
constexpr std::string_view kUpgradePrefix = "upgrade ";
constexpr std::string_view kMessagePrefix = "message ";

// The site's texts are handled as single-byte Windows-1252, not UTF-8.
std::string Bytes(const QString& text) {
    return ToCp1252(text).toStdString();
}

// An empty text is refused; "extra" lists the characters allowed besides lower-case letters and
// digits.
bool IsLowerName(const std::string& text, std::string_view extra) {
    if (text.empty()) return false;
    for (const char ch : text)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
              extra.find(ch) != std::string_view::npos))
            return false;
    return true;
}

// Accepts "exes" or "exes/Setup" and refuses "/exes", "exes/", "a//b" and "../x". The closing
// slash is tested up front because the loop ends once nothing is left and would not see an empty
// last segment.
bool IsWebFolder(const std::string& folder) {
    if (folder.empty() || folder.front() == '/' || folder.back() == '/') return false;
    std::string rest = folder;
    while (!rest.empty()) {
        const std::string segment = SplitFirst(rest, "/");
        if (segment.empty() || segment == "." || segment == ".." || !IsLowerName(LowerCase(segment), "-_."))
            return false;
    }
    return true;
}

// A field of a versions entry: nothing that would end the field, the entry or the line.
bool IsFieldText(const std::string& text, std::string_view forbidden) {
    // An empty text passes, since fields may be empty. The cast keeps accented letters, bytes
    // above 127, from counting as control characters.
    for (const char ch : text)
        if (static_cast<unsigned char>(ch) < ' ' || forbidden.find(ch) != std::string_view::npos)
            return false;
    return true;
}

[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
    throw tSiteError(where + ": " + what);
}

} // namespace

// Each limit is the first value too large, so "127.31.31.32767" is the highest version accepted.
// Multiplied, the four limits make 2 to the power of 32, so all parts together fit into 32 bits.
bool IsPackableVersion(const std::string& version) {
    static constexpr int kLimits[4] = {128, 32, 32, 32768};
    std::string rest = version;
    for (int part = 0; part < 4; ++part) {
        const std::string number = SplitFirst(rest, ".");
        // At most five digits reach std::stoi, so it cannot overflow; the empty test covers
        // versions with too few parts, such as "1.2".
        if (number.empty() || number.size() > 5 || !IsAllDigits(number) || std::stoi(number) >= kLimits[part])
            return false;
    }
    // Leftover text means a fifth part. "1.2.3.4." leaves nothing over, so its final dot is tested
    // separately.
    return rest.empty() && version.back() != '.';
}

// Stops at the first problem and names the section, and mostly the key, where it was found.
void CheckSiteConfig(const tSiteConfig& config) {
    if (!IsWebFolder(config.upgradeFolder)) Refuse("[site] UpgradeFolder", "not a plain web folder");
    if (!IsWebFolder(config.messageFolder)) Refuse("[site] MessageFolder", "not a plain web folder");
    for (const tSiteUpgrade& upgrade : config.upgrades) {
        const std::string where = "[upgrade " + upgrade.key + "]";
        if (!IsLowerName(upgrade.key, "")) Refuse(where, "a program key is lower-case letters and digits");
        if (!IsPackableVersion(upgrade.minVersion)) Refuse(where + " MinVersion", "not a version a.b.c.d");
        if (!IsPackableVersion(upgrade.newVersion)) Refuse(where + " NewVersion", "not a version a.b.c.d");
        // Both versions are known to be packable by now, which makes comparing them as numbers
        // meaningful. Equal versions are accepted.
        if (PackVersion(upgrade.minVersion) > PackVersion(upgrade.newVersion))
            Refuse(where, "MinVersion is above NewVersion");
        // Only the file name is judged, as the installer is published under it and named in its
        // versions entry; the folders before it may contain anything.
        const std::string name = upgrade.installer.filename().string();
        if (!IsPlainFileName(name) || !IsFieldText(name, ",;\""))
            Refuse(where + " Installer", "unfit file name");
    }
    for (const tSiteMessage& message : config.messages) {
        const std::string where = "[message " + message.name + "]";
        if (!IsLowerName(message.name, "-_"))
            Refuse(where, "a message name is lower-case letters, digits, - and _");
        DayNumber day = 0;
        // The day itself is not kept. The call only proves that MessageEntry can parse the same
        // text later.
        if (!ParseDateText(message.start, day)) Refuse(where + " Start", "not a date month/day/year");
        // Catches the -1 that ReadSiteConfig stores for an unreadable number; zero days are
        // accepted.
        if (message.days < 0) Refuse(where + " Days", "not a number of days");
        if (!IsFieldText(message.title, ",;\"")) Refuse(where + " Title", "no commas, semicolons or quotes");
        for (const std::string* list : {&message.requireAll, &message.requireNone, &message.requireOne})
            if (!IsFieldText(*list, ",;\"")) Refuse(where, "product lists are keys separated by blanks");
    }
}

// Reads the whole file before judging it, except that an unknown section or a missing path is
// refused at once.
tSiteConfig ReadSiteConfig(const std::filesystem::path& file) {
    if (!std::filesystem::is_regular_file(file)) throw tSiteError(file.string() + ": no such file");
    const tIniFile ini(QString::fromStdString(file.string()));
    const std::filesystem::path folder = file.parent_path();
    const auto text = [&](const QString& section, const char* key, const std::string& fallback = {}) {
        return Bytes(
            ini.ReadString(section, QString::fromLatin1(key), QString::fromStdString(fallback)).trimmed());
    };
    // Relative paths start at the configuration's folder, not the working directory; an absolute
    // path replaces that folder, as the "/" operator does.
    const auto path = [&](const QString& section, const char* key) {
        const std::string value = text(section, key);
        if (value.empty()) Refuse("[" + Bytes(section) + "] " + key, "missing");
        return folder / std::filesystem::path(value);
    };

    tSiteConfig config;
    config.vendor = ReadVendorSettings(ini, QStringLiteral("vendor"));
    // The present value serves as the fallback, so a missing key leaves the default folder in
    // place.
    config.upgradeFolder = text(QStringLiteral("site"), "UpgradeFolder", config.upgradeFolder);
    config.messageFolder = text(QStringLiteral("site"), "MessageFolder", config.messageFolder);
    for (const QString& section : ini.Sections()) {
        const std::string name = Bytes(section);
        // The lower-case copy is used only to recognise the kind of section. The key or name is
        // cut from the original, so "[Upgrade KDREdit]" is recognised but then refused for its
        // capitals.
        const std::string lower = LowerCase(name);
        if (lower.starts_with(kUpgradePrefix)) {
            tSiteUpgrade upgrade;
            upgrade.key = Trim(name.substr(kUpgradePrefix.size()));
            upgrade.minVersion = text(section, "MinVersion");
            upgrade.newVersion = text(section, "NewVersion");
            upgrade.installer = path(section, "Installer");
            config.upgrades.push_back(std::move(upgrade));
        } else if (lower.starts_with(kMessagePrefix)) {
            tSiteMessage message;
            message.name = Trim(name.substr(kMessagePrefix.size()));
            message.start = text(section, "Start");
            const std::string days = text(section, "Days", "30");
            // Five digits at most, so "99999" is read as it stands, while "100000", "-3" and "ten"
            // become -1 for CheckSiteConfig to refuse.
            message.days = IsAllDigits(days) && !days.empty() && days.size() < 6 ? std::stoi(days) : -1;
            message.title = text(section, "Title");
            message.requireAll = text(section, "RequireAll");
            message.requireNone = text(section, "RequireNone");
            message.requireOne = text(section, "RequireOne");
            message.file = path(section, "File");
            config.messages.push_back(std::move(message));
        } else if (lower != "vendor" && lower != "site") {
            // A mistyped head such as "[upgrades kdredit]" stops here; ignoring it would publish a
            // site that silently lacks the upgrade.
            Refuse("[" + name + "]", "unknown section");
        }
    }
    CheckSiteConfig(config);
    return config;
}

} // namespace kdr
