#pragma once

// The members of the program base data that reach the vendor web site: the versions object, the
// start-up checks for an upgrade, the interactive upgrade check and, for the downloader, the web
// transfers every download goes through.

#include "ubasedata.h"
#include "uzvvers.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>

namespace kdr {

struct tWebSetup {
    // Hooks and defaults for the versions object; the vendor settings are read over its defaults
    // from the program's INI section.
    tVersionsSetup versions;
    // Replaces the site address of the settings for this run (a command-line override).
    std::string siteOverride;
    // Shown as the caption of the checks' dialogs and passed to the upgrade.
    QString applicationTitle;
};

class TBaseDataWeb : public TBaseData {
public:
    TBaseDataWeb(const tBaseDataSetup& setup, tWebSetup web);
    ~TBaseDataWeb() override;

    TzvVers& Versions() { return *m_versions; }
    const std::string& VersionsUrl() const { return m_versionsUrl; }
    // The vendor site's address: host name, optionally with scheme and port.
    const std::string& Site() const { return m_site; }
    const QString& ApplicationTitle() const { return m_applicationTitle; }

    // Loads the versions file and works out the upgrade on offer; false without access to the site.
    bool InternetChecks();
    // InternetChecks, when either start-up switch is on.
    void StartupChecks();
    // A fresh copy of the versions file, before a check the user asked for.
    void RefreshVersions();
    bool Upgrade();
    // Offers the upgrade; interactive when the user asked for it, silent about "nothing new" otherwise.
    // True when an installer was started.
    bool UpgradeCheck(bool interactive);
    const std::string& UpgradeVersion() const { return m_upgradeVersion; }

    // ---- Transfers of the downloader
    bool FreshDownload() const { return m_versions->FreshDownload(); }
    std::int64_t WebFileSize(const std::string& address);
    // Floating day count, rounded to six decimals; 0 when the server gives none.
    double WebFileDate(const std::string& address);
    // False, with the reason in LastError, unless the whole file arrived.
    bool WebGetFile(const QString& title, const std::string& address, std::string& text);
    std::string WebGetText(const std::string& address);
    const QString& LastError() const { return m_lastError; }
    // Day number on which an upgrade or a message was last offered.
    int LastNotice() const;
    void SetLastNotice(int day);

protected:
    void SetLastError(const QString& text) { m_lastError = text; }

private:
    tProgramKind m_kind;
    std::string m_site;
    std::string m_versionsUrl;
    QString m_applicationTitle;
    std::unique_ptr<TzvVers> m_versions;
    std::string m_upgradeVersion;
    QString m_lastError;
};

} // namespace kdr
