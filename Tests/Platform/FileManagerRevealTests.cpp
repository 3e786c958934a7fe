#include "Platform/FileManagerReveal.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

#include "PrivateDBus.h"
#include "SpinEventLoop.h"

namespace veldrin::test {
namespace {

// A file manager that records what it was asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

  public:
    QStringList shown;

  public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString&) { shown += uris; }
};

TEST(FileManagerReveal, AsksTheFileManagerToShowTheFileByItsURI) {
    PrivateDBus dbus;
    ASSERT_TRUE(dbus.isRunning());
    {
        QDBusConnection managerBus = dbus.connect("manager");
        FakeFileManager manager;
        ASSERT_TRUE(managerBus.registerObject(FileManagerReveal::kPath, &manager,
                                              QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(managerBus.registerService(FileManagerReveal::kService));

        bool fellBack = false;
        const QDBusConnection app = dbus.connect("app");
        FileManagerReveal(app).reveal("/home/user/Desktop/Report 1.txt", [&] { fellBack = true; });
        ASSERT_TRUE(spinUntil([&] { return !manager.shown.isEmpty(); }));
        EXPECT_EQ(manager.shown, QStringList{"file:///home/user/Desktop/Report%201.txt"});
        // The manager's answer has reached the app once both sides made a round trip.
        ASSERT_TRUE(PrivateDBus::roundTrip(managerBus) && PrivateDBus::roundTrip(app));
        QCoreApplication::processEvents();
        EXPECT_FALSE(fellBack);
    }
    QDBusConnection::disconnectFromBus("manager");
    QDBusConnection::disconnectFromBus("app");
}

TEST(FileManagerReveal, WithoutAFileManagerTheFallbackRuns) {
    PrivateDBus dbus;
    ASSERT_TRUE(dbus.isRunning());
    {
        bool fellBack = false;
        FileManagerReveal(dbus.connect("alone")).reveal("/tmp/x.txt", [&] { fellBack = true; });
        EXPECT_TRUE(spinUntil([&] { return fellBack; }));
    }
    QDBusConnection::disconnectFromBus("alone");
}

}  // namespace
}  // namespace veldrin::test

#include "FileManagerRevealTests.moc"
