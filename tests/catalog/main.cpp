#include <QCoreApplication>
#include <gtest/gtest.h>

// The broadcast between stores travels over local sockets and needs an application and its event loop.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
