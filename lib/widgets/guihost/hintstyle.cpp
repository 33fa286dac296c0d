/*
 * Answers the tooltip wake-up delay from its own field and leaves every other hint to the base
 * style.
 */
#include "hintstyle.h"

namespace kdr {

int tHintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
    if (hint == SH_ToolTip_WakeUpDelay) return m_wakeUpDelay;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace kdr
