#include "startupchecks.h"

#include "ubasedataweb.h"

namespace kdr {

tStartupStep RunStartupChecks(TBaseDataWeb& data) {
    data.StartupChecks();
    if (data.FirstRun()) {
        data.ShowHelpContents();
        return tStartupStep::ssHelp;
    }
    if (!data.UpgradeVersion().empty()) {
        data.UpgradeCheck(false);
        return tStartupStep::ssUpgrade;
    }
    if (data.AlertAvailable()) {
        data.CheckAlertMessage(false);
        return tStartupStep::ssMessage;
    }
    return tStartupStep::ssNone;
}

} // namespace kdr
