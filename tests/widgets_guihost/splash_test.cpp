#include "splash.h"
#include "testenv.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace kdr {
namespace {

TEST(Splash, ShowsFramelessInFrontAndGoesByItself) {
    QWidget about;
    const Qt::WindowFlags flags = about.windowFlags();
    tSplash splash(about, 0, 0);
    splash.Show();
    EXPECT_TRUE(splash.Showing());
    EXPECT_TRUE(about.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(about.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_TRUE(test::WaitUntil([&] { return !splash.Showing(); }));
    EXPECT_FALSE(splash.Kept());
    EXPECT_EQ(about.windowFlags(), flags) << "shown again, it is the plain window";
}

TEST(Splash, FadesOutBeforeClosing) {
    QWidget about;
    tSplash splash(about, 0, 1);
    splash.Show();
    ASSERT_TRUE(test::WaitUntil([&] { return !splash.Showing(); }));
    EXPECT_DOUBLE_EQ(about.windowOpacity(), 1.0);
}

TEST(Splash, AClickKeepsItOpen) {
    QWidget about;
    tSplash splash(about, 0, 0);
    splash.Show();
    QTest::mouseClick(&about, Qt::LeftButton);
    EXPECT_TRUE(splash.Kept());
    // Whatever was due to close it has run by now.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(splash.Showing());
}

} // namespace
} // namespace kdr
