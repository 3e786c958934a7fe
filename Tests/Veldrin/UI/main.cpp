#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

// The shell's widgets are drawn offscreen and never reach the user's session bus.
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/veldrin-tests-bus", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
