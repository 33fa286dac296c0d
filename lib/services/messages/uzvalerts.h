#pragma once

// TzvAlerts: the vendor messages listed in the versions file. It picks the first message that this
// computer has neither handled nor been ruled out of (by the message's dates and product rules against
// the product inventory), fetches and unpacks it, and keeps the message log in the vendor's shared INI
// file, which both programs read, so a message handled in one is not offered by the other.

#include "alertentry.h"
#include "uzvvers.h"
#include "vendorproducts.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kdr {

class tIniFile;

struct tAlertsSetup {
    // Empty: ProductsFilePath().
    QString productsFile;
    tInventoryPlaces places;
    // Local time; empty: the clock.
    std::function<QDateTime()> clock;
};

class TzvAlerts {
public:
    // The versions object must outlive this one.
    TzvAlerts(TzvVers& versions, tAlertsSetup setup);

    // Makes the first entry current that is neither handled nor ineligible; false when there is none.
    bool AlertAvailable();
    // The current message's title; empty when none is current.
    QString AlertTitle() const;
    // The current message's name; empty when none is current.
    QString AlertName() const;
    // The current message's text (rich text, Windows-1252); empty when none is current or it cannot be
    // fetched or unpacked. failure says why a current message's file did not arrive.
    std::string DownloadAlert(std::string* failure = nullptr);
    // Writes the current message's entry to the message log at once; false when none is current or the
    // file cannot be written.
    bool MarkAlertHandled(bool declined);

    // Whether the log holds the entry's name with a day not before the entry's start and a flag "0" or "1".
    bool AlertHandled(const tIniFile& ini, const tAlertEntry& entry) const;
    // The message's file name (lower case, ".dat") when its dates and rules admit this computer; else empty.
    // A name unfit for the log or a file name is never admitted.
    std::string AlertEligible(const tAlertEntry& entry);

    // Worked out on first use and kept for the run.
    std::uint32_t Inventory();
    const tProductTable& Products() const { return m_products; }
    DayNumber TodayNumber() const;

private:
    TzvVers& m_versions;
    tProductTable m_products;
    tInventoryPlaces m_places;
    std::function<QDateTime()> m_clock;
    std::optional<std::uint32_t> m_inventory;
    std::optional<tAlertEntry> m_current;
};

} // namespace kdr
