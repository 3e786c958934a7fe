#include <gtest/gtest.h>
#include <QCoreApplication>

// Adapter tests run with a Qt application object, as the adapters do in the app.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
