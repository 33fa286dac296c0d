#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The base data reads no arguments of this process: every test gives the program's own.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
