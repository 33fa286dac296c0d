#pragma once

#include <QProxyStyle>

namespace kdr {

// The application's style with the delay before a hint shows set by the program.
class tHintStyle final : public QProxyStyle {
public:
    void SetWakeUpDelay(int milliseconds) { m_wakeUpDelay = milliseconds; }
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    int m_wakeUpDelay = 200;
};

} // namespace kdr
