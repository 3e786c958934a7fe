#include <gtest/gtest.h>
#include <QApplication>
#include <cstdlib>

// Window tests need a widget application. They run on the offscreen platform unless
// QT_QPA_PLATFORM names another (listing the tests must work without a display too).
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
