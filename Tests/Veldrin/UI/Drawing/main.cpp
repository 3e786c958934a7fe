#include <gtest/gtest.h>
#include <QGuiApplication>

// The painter's tests draw text, which needs a GUI application; offscreen, so they run
// without a display (also when the test list is read).
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
