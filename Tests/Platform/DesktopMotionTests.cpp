#include "Platform/DesktopMotion.h"

#include <gtest/gtest.h>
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

    DesktopMotion motion(bus.connect("app"));
    EXPECT_TRUE(test::spinUntil([&] { return motion.reducesMotion(); }));

    // A change shows from the question after the portal changed.
    portal.animations = true;
    motion.reducesMotion();
    EXPECT_TRUE(test::spinUntil([&] { return !motion.reducesMotion(); }));
}

TEST(DesktopMotion, WithoutAPortalAnimationsStayOn) {
    test::PrivateDBus bus;
    ASSERT_TRUE(bus.isRunning());
    DesktopMotion motion(bus.connect("app"));
    test::spinUntil([] { return false; }, 100);
    EXPECT_FALSE(motion.reducesMotion());
}

}  // namespace
}  // namespace veldrin
