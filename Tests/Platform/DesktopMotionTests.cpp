#include "Platform/DesktopMotion.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusVariant>

#include "FakeSettingsPortal.h"
#include "PrivateDBus.h"
#include "SpinEventLoop.h"

namespace veldrin {
namespace {

TEST(DesktopMotion, FollowsThePortalsAnimationSetting) {
    test::PrivateDBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection portalSide = bus.connect("portal");
    test::FakeSettingsPortal portal;
    portal.animations = false;
    ASSERT_TRUE(portalSide.registerObject("/org/freedesktop/portal/desktop", &portal,
                                          QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(portalSide.registerService("org.freedesktop.portal.Desktop"));
    const QDBusConnection app = bus.connect("app");
    // Returns once the portal has answered `reads` reads and the answers have reached the app:
    // the portal's side sent them before its round trip, and the app's side received them
    // before its own.
    auto answered = [&](int reads) {
        return test::spinUntil([&] { return portal.reads >= reads; }) &&
               test::PrivateDBus::roundTrip(portalSide) && test::PrivateDBus::roundTrip(app) &&
               (QCoreApplication::processEvents(), true);
    };

    DesktopMotion motion(app);
    ASSERT_TRUE(answered(1));
    EXPECT_TRUE(motion.reducesMotion());
    ASSERT_TRUE(answered(2));

    // A change shows from the question after the portal changed: that question answers with
    // the value read before and asks again.
    portal.animations = true;
    EXPECT_TRUE(motion.reducesMotion());
    ASSERT_TRUE(answered(3));
    EXPECT_FALSE(motion.reducesMotion());
    EXPECT_EQ(portal.reads, 3) << "nothing is read but for a question";
}

TEST(DesktopMotion, WithoutAPortalAnimationsStayOn) {
    test::PrivateDBus bus;
    ASSERT_TRUE(bus.isRunning());
    const QDBusConnection app = bus.connect("app");
    DesktopMotion motion(app);
    // The daemon answers the read (no such service) before the round trip.
    ASSERT_TRUE(test::PrivateDBus::roundTrip(app));
    QCoreApplication::processEvents();
    EXPECT_FALSE(motion.reducesMotion());
}

}  // namespace
}  // namespace veldrin
