#pragma once

// The charts of the statistics range: hits per main and bonus number against the hits expected, the
// distribution of sums with the average and median marked, and the skips since each number's last hit.

#include "chartdata.h"

#include <QDockWidget>

class QChartView;
class QTabWidget;

namespace kdr {

class tChartsPane final : public QDockWidget {
    Q_OBJECT

public:
    explicit tChartsPane(QWidget* parent = nullptr);

    void Show(const tChartData& figures);
    // The chart on the current tab as a PNG; false when it could not be written.
    bool SaveCurrentChart(const QString& path) const;
    QTabWidget* Tabs() const { return m_tabs; }
    QChartView* View(int tab) const;

private:
    QTabWidget* m_tabs;
    QChartView* m_main;
    QChartView* m_bonus;
    QChartView* m_sums;
    QChartView* m_skips;
};

} // namespace kdr
