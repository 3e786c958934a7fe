#include <gtest/gtest.h>
#include <QCoreApplication>
#include <cstdlib>
#include <string>

// Adapter tests run with a Qt application object, as the adapters do in the app. They never
// reach the user's own keyring: unless scripts/test-keyring.sh started a private session bus
// with a throwaway keyring (and set VELDRIN_TEST_KEYRING), the session bus points nowhere.
int main(int argc, char** argv) {
    const char* privateKeyring = std::getenv("VELDRIN_TEST_KEYRING");
    if (privateKeyring == nullptr || std::string(privateKeyring) != "1") {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/veldrin-tests-bus", 1);
    }
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
