#include "uzvalerts.h"

#include "debuglog.h"
#include "inifile.h"
#include "paths.h"
#include "qevutils.h"
#include "safeformat.h"
#include "textcodec.h"

#include <QStringList>

namespace kdr {

using namespace Qt::StringLiterals;

namespace {

const QString kLogSection = u"messagelog"_s;

QString Text(const std::string& bytes) {
    return FromCp1252(QByteArray::fromStdString(bytes));
}

} // namespace

TzvAlerts::TzvAlerts(TzvVers& versions, tAlertsSetup setup)
    : m_versions(versions),
      m_products(LoadProductTable(setup.productsFile.isEmpty() ? ProductsFilePath() : setup.productsFile)),
      m_places(std::move(setup.places)), m_clock(std::move(setup.clock)) {}

DayNumber TzvAlerts::TodayNumber() const {
    const QDate today = (m_clock ? m_clock() : QDateTime::currentDateTime()).date();
    return ToDayNumber(today.year(), today.month(), today.day());
}

std::uint32_t TzvAlerts::Inventory() {
    if (!m_inventory) m_inventory = ProductInventory(m_products, m_places);
    return *m_inventory;
}

bool TzvAlerts::AlertHandled(const tIniFile& ini, const tAlertEntry& entry) const {
    const QString name = Text(entry.name);
    bool handled = false;
    if (ini.ValueExists(kLogSection, name)) {
        const QStringList fields = ini.ReadString(kLogSection, name, {}).split(u',');
        bool isNumber = false;
        const int day = fields.value(0).trimmed().toInt(&isNumber);
        const QString flag = fields.value(1);
        handled = isNumber && day >= entry.start && (flag.startsWith(u'0') || flag.startsWith(u'1'));
    }
    LogFmt("AlertHandled: <%s> %s", entry.name, handled ? "T" : "F");
    return handled;
}

std::string TzvAlerts::AlertEligible(const tAlertEntry& entry) {
    const std::string name = LowerCase(entry.name);
    if (!IsMessageName(name)) {
        LogFmt("AlertEligible: <%s> is no usable message name", name);
        return {};
    }
    const std::string file = name + ".dat";
    // Wide enough for any number of days the file may give.
    const long long today = TodayNumber();
    if (today < entry.start || static_cast<long long>(entry.start) + entry.days < today) {
        LogFmt("AlertEligible: %s is not on offer today", file);
        return {};
    }
    const std::uint32_t inventory = Inventory();
    LogFmt("AlertEligible: Inventory=%s", BitsToList(inventory));
    const std::uint32_t all = ProductMask(m_products, entry.requireAll);
    const std::uint32_t none = ProductMask(m_products, entry.requireNone);
    const std::uint32_t one = ProductMask(m_products, entry.requireOne);
    if (all != 0 && (all & ~inventory) != 0) {
        LogFmt("Missing one of RequireAll=%s", entry.requireAll);
        return {};
    }
    if (none != 0 && (none & inventory) != 0) {
        LogFmt("Has ReqireNone: %s", entry.requireNone);
        return {};
    }
    if (one == 0 || (one & inventory) != 0) {
        LogFmt("Result = %s", file);
        return file;
    }
    LogFmt("Does not have ReqireOne: %s", entry.requireOne);
    return {};
}

bool TzvAlerts::AlertAvailable() {
    m_current.reset();
    const tIniFile ini(m_versions.CommonIni());
    for (const tAlertEntry& entry : AlertEntries(m_versions.Messages())) {
        if (AlertHandled(ini, entry)) continue;
        if (!AlertEligible(entry).empty()) {
            m_current = entry;
            break;
        }
    }
    return m_current.has_value();
}

QString TzvAlerts::AlertTitle() const {
    return m_current ? Text(m_current->title) : QString();
}

QString TzvAlerts::AlertName() const {
    return m_current ? Text(m_current->name) : QString();
}

std::string TzvAlerts::DownloadAlert(std::string* failure) {
    if (failure) failure->clear();
    return m_current ? m_versions.FetchMessage(m_current->name, failure) : std::string();
}

bool TzvAlerts::MarkAlertHandled(bool declined) {
    if (!m_current) return false;
    QString folder = m_versions.SharedDir();
    ForceFolder(folder);
    // Read afresh: the other program may have written the file since.
    tIniFile ini(m_versions.CommonIni());
    ini.WriteString(kLogSection, Text(m_current->name),
                    FormatText("%d,%s,%s", TodayNumber(), declined ? "0" : "1", m_current->title));
    const bool written = static_cast<bool>(ini.UpdateFile());
    LogFmt("MarkAlertHandled: <%s> %s", m_current->name, written ? "written" : "not written");
    return written;
}

} // namespace kdr
