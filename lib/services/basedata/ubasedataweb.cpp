#include "ubasedataweb.h"

#include "debuglog.h"
#include "process.h"
#include "prompt.h"
#include "qevutils.h"
#include "textcodec.h"

#include <cmath>

namespace kdr {

namespace {

const QString kLastNoticeKey = QStringLiteral("LastNotice");

} // namespace

TBaseDataWeb::TBaseDataWeb(const tBaseDataSetup& setup, tWebSetup web)
    : TBaseData(setup), m_kind(setup.kind), m_applicationTitle(std::move(web.applicationTitle)) {
    web.versions.vendor = ReadVendorSettings(*this, Section(), web.versions.vendor);
    if (!web.siteOverride.empty()) web.versions.vendor.site = web.siteOverride;
    web.versions.testMode = TestMode();
    m_site = web.versions.vendor.site;
    m_versionsUrl = VersionsAddress(m_site, TestMode());
    Log("BaseData: create versions file");
    m_versions = std::make_unique<TzvVers>(std::move(web.versions));
}

TBaseDataWeb::~TBaseDataWeb() {
    Log("basedata.destroy.FreeAndNil(fZvvers)");
    m_versions.reset();
}

bool TBaseDataWeb::InternetChecks() {
    Log("InternetChecks");
    if (!m_versions->Loaded()) m_versions->LoadFile();
    const bool accessed = m_versions->Loaded();
    if (accessed) {
        m_upgradeVersion =
            m_versions->UpgradeOffer(ProgramKey().toStdString(), ProgramVersion().toStdString());
        Log(m_upgradeVersion.empty() ? "zvvers.upgrade: No" : "zvvers.upgrade: Available");
    }
    Log("InternetChecks.done: ");
    return accessed;
}

void TBaseDataWeb::StartupChecks() {
    if (CheckVersion() || CheckNews()) InternetChecks();
}

void TBaseDataWeb::RefreshVersions() {
    m_versions->ForceDownload();
}

bool TBaseDataWeb::Upgrade() {
    return m_versions->GetUpgrade(ProgramKey().toStdString(), m_applicationTitle);
}

bool TBaseDataWeb::UpgradeCheck(bool interactive) {
    Log("UpgradeCheck.start");
    if (interactive) RefreshVersions();
    InternetChecks();
    QString message;
    if (!m_versions->Loaded())
        message =
            QStringLiteral("Unable to access the Internet or the Zentavo web site. Please try again later. "
                           "If this problem persists please contact Zentavo by phone or email.");
    else if (m_upgradeVersion.empty())
        message =
            m_kind == tProgramKind::pkEditor
                ? QStringLiteral("Zentavo web site was checked and there are no upgrades to this program "
                                 "available at this time.")
                : QStringLiteral("Zentavo web site was checked and there is no newer version available at "
                                 "this time.");
    if (!message.isEmpty()) {
        if (interactive) CurrentPrompt().Info(m_applicationTitle, message);
        LogFmt("UpgradeCheck.error exit: %s", message);
        return false;
    }

    const QString lineBreaks =
        m_kind == tProgramKind::pkEditor ? QStringLiteral("\n\n") : QStringLiteral("\r\n\r\n");
    tPromptMessage question;
    question.title = QStringLiteral("Upgrade Available");
    question.content = QStringLiteral("A new version of ") + m_applicationTitle +
                       QStringLiteral(" is available for a free upgrade. The new version is build number ") +
                       FromCp1252(QByteArray::fromStdString(m_upgradeVersion)) + QStringLiteral(".") +
                       lineBreaks + QStringLiteral("Install the new version now?");
    question.icon = tPromptIcon::Information;
    question.buttons = tPromptButton::Yes | tPromptButton::No;
    if (m_kind == tProgramKind::pkDownloader) SetLastNotice(Today());
    bool started = false;
    if (CurrentPrompt().Show(question).button == tPromptButton::Yes) {
        Log("UpgradeCheck.GetNewVersion");
        started = Upgrade();
        Log("UpgradeCheck.GetNewVersion.done");
    }
    Log("Upgradecheck.done");
    return started;
}

std::int64_t TBaseDataWeb::WebFileSize(const std::string& address) {
    return m_versions->WebFileSize(address);
}

double TBaseDataWeb::WebFileDate(const std::string& address) {
    return std::round(m_versions->WebFileDate(address) * 1e6) / 1e6;
}

bool TBaseDataWeb::WebGetFile(const QString& title, const std::string& address, std::string& text) {
    const bool ok = m_versions->WebGetFile(title, address, text);
    m_lastError = m_versions->ErrorText();
    return ok;
}

std::string TBaseDataWeb::WebGetText(const std::string& address) {
    return m_versions->WebGetText(address);
}

int TBaseDataWeb::LastNotice() const {
    return GetInt(Section(), kLastNoticeKey, 0);
}

void TBaseDataWeb::SetLastNotice(int day) {
    SetInt(Section(), kLastNoticeKey, day, 0);
}

} // namespace kdr
