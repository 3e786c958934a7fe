#include "Platform/PortalColorScheme.h"

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <vector>

#include "PrivateDBus.h"
#include "SpinEventLoop.h"

namespace veldrin::test {
namespace {

// The desktop portal's settings as far as the colour scheme goes; the value is sent wrapped
// twice, as older portals do.
class FakePortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

  public:
    uint scheme = 0;
    int reads = 0;

  public Q_SLOTS:
    QDBusVariant Read(const QString& group, const QString& key) {
        ++reads;
        if (group != "org.freedesktop.appearance" || key != "color-scheme") return {};
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(scheme))));
    }
};

void announce(QDBusConnection& bus, const QString& group, const QString& key, uint value) {
    QDBusMessage signal = QDBusMessage::createSignal(
        PortalColorScheme::kPath, PortalColorScheme::kInterface, "SettingChanged");
    signal << group << key << QVariant::fromValue(QDBusVariant(QVariant(value)));
    bus.send(signal);
}

TEST(PortalColorScheme, FollowsThePortalsColorSchemeOneMeaningDark) {
    PrivateDBus dbus;
    ASSERT_TRUE(dbus.isRunning());
    {
        QDBusConnection portalBus = dbus.connect("portal");
        FakePortalSettings portal;
        portal.scheme = 1;
        ASSERT_TRUE(portalBus.registerObject(PortalColorScheme::kPath, &portal,
                                             QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(portalBus.registerService(PortalColorScheme::kService));

        PortalColorScheme scheme(dbus.connect("app"));
        std::vector<bool> changes;
        Connection watching = scheme.changed.connect([&](bool dark) { changes.push_back(dark); });
        ASSERT_TRUE(spinUntil([&] { return scheme.prefersDark(); }));

        announce(portalBus, "org.freedesktop.appearance", "color-scheme", 2);  // prefers light
        ASSERT_TRUE(spinUntil([&] { return !scheme.prefersDark(); }));
        announce(portalBus, "org.gnome.desktop.interface", "color-scheme", 1);  // another key
        announce(portalBus, "org.freedesktop.appearance", "color-scheme", 1);
        ASSERT_TRUE(spinUntil([&] { return scheme.prefersDark(); }));
        announce(portalBus, "org.freedesktop.appearance", "color-scheme", 0);  // no preference
        ASSERT_TRUE(spinUntil([&] { return !scheme.prefersDark(); }));
        EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
    }
    QDBusConnection::disconnectFromBus("portal");
    QDBusConnection::disconnectFromBus("app");
}

TEST(PortalColorScheme, WithoutAPortalTheSchemeIsLight) {
    PrivateDBus dbus;
    ASSERT_TRUE(dbus.isRunning());
    {
        const QDBusConnection lonely = dbus.connect("lonely");
        PortalColorScheme scheme(lonely);
        // The daemon answers the read (no such service) before the round trip.
        ASSERT_TRUE(PrivateDBus::roundTrip(lonely));
        QCoreApplication::processEvents();
        EXPECT_FALSE(scheme.prefersDark());
    }
    QDBusConnection::disconnectFromBus("lonely");
}

}  // namespace
}  // namespace veldrin::test

#include "PortalColorSchemeTests.moc"
