#include "widgetmainwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace kdr {
namespace {

TEST(WidgetMainWindow, BoundsGoAndComeBackAsSet) {
    QWidget window;
    window.setMinimumSize(300, 200);
    tWidgetMainWindow main(window);
    EXPECT_TRUE(main.IsSizeable());
    EXPECT_EQ(main.MinWidth(), 300);
    EXPECT_EQ(main.MinHeight(), 200);
    main.SetBounds({40, 50, 640, 480, false});
    window.show();
    const tFormBounds bounds = main.Bounds();
    EXPECT_EQ(bounds.left, 40);
    EXPECT_EQ(bounds.top, 50);
    EXPECT_EQ(bounds.width, 640);
    EXPECT_EQ(bounds.height, 480);
    EXPECT_FALSE(bounds.maximised);
}

TEST(WidgetMainWindow, AMaximisedWindowGivesTheBoundsItReturnsTo) {
    QWidget window;
    tWidgetMainWindow main(window);
    main.SetBounds({20, 30, 500, 400, true});
    window.show();
    EXPECT_TRUE(window.isMaximized());
    const tFormBounds bounds = main.Bounds();
    EXPECT_TRUE(bounds.maximised);
    EXPECT_EQ(bounds.width, 500);
    EXPECT_EQ(bounds.height, 400);
    main.SetBounds({20, 30, 500, 400, false});
    EXPECT_FALSE(window.isMaximized());
}

TEST(WidgetMainWindow, AFixedSizeWindowIsNotSizeable) {
    QWidget window;
    window.setFixedSize(451, 174);
    EXPECT_FALSE(tWidgetMainWindow(window).IsSizeable());
}

TEST(WidgetMainWindow, TheWorkAreaAndMetricsAreThoseOfItsScreen) {
    QWidget window;
    window.show();
    const tWidgetMainWindow main(window);
    const QRect area = window.screen()->availableGeometry();
    const tWorkArea work = main.WorkArea();
    EXPECT_EQ(QRect(work.left, work.top, work.width, work.height), area);
    const tScreenMetrics metrics = main.Screen();
    EXPECT_EQ(metrics.width, window.screen()->size().width());
    EXPECT_EQ(metrics.height, window.screen()->size().height());
    EXPECT_GT(metrics.pixelsPerInch, 0);
}

} // namespace
} // namespace kdr
