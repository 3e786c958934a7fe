#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "Platform/AvahiServiceBrowser.h"
#include "Platform/DBusNotificationBus.h"
#include "PrivateDBus.h"
#include "SpinEventLoop.h"

namespace veldrin::test {
namespace {

TEST(DBusNotificationBus, ObserversGetTheirNamesPostsWithTheBusVerifiedPid) {
    PrivateDBus bus;
    ASSERT_TRUE(bus.isRunning());
    std::vector<BusNotification> seen;
    {
        const QDBusConnection providerSide = bus.connect("provider");
        const QDBusConnection consumerSide = bus.connect("consumer");
        DBusNotificationBus provider(providerSide);
        DBusNotificationBus consumer(consumerSide);
        Connection announcements =
            consumer.observe("org.example.conduo.announce",
                             [&](const BusNotification& note) { seen.push_back(note); });
        Connection queries = provider.observe(
            "org.example.conduo.query", [&](const BusNotification& note) { seen.push_back(note); });
        // Observing sends its match rule without waiting; a post from the other connection
        // that the daemon handles first would reach nobody.
        ASSERT_TRUE(PrivateDBus::roundTrip(providerSide));
        ASSERT_TRUE(PrivateDBus::roundTrip(consumerSide));

        EXPECT_EQ(provider.post("org.example.conduo.goodbye", "{}"),
                  std::nullopt);  // nobody observes
        EXPECT_EQ(provider.post("org.example.conduo.announce", "{\"port\":50123}"), std::nullopt);
        EXPECT_EQ(consumer.post("org.example.conduo.query", ""), std::nullopt);
        ASSERT_TRUE(spinUntil([&] { return seen.size() >= 2; }));
        // Both senders' pids are known by now, so a stray third delivery would be on its way.
        ASSERT_TRUE(PrivateDBus::roundTrip(providerSide));
        ASSERT_TRUE(PrivateDBus::roundTrip(consumerSide));
        QCoreApplication::processEvents();

        const std::int64_t ownPid = QCoreApplication::applicationPid();
        // Posts from two bus clients may arrive in either order.
        EXPECT_THAT(seen,
                    ::testing::UnorderedElementsAre(
                        BusNotification{"org.example.conduo.announce", "{\"port\":50123}", ownPid},
                        BusNotification{"org.example.conduo.query", "", ownPid}));

        // With its bus gone, posting says so instead of pretending.
        bus.stop();
        ASSERT_TRUE(spinUntil([&] { return provider.post("x", "").has_value(); }));
        EXPECT_EQ(provider.post("x", "")->kind, TransportError::Kind::notAvailable);
    }
    QDBusConnection::disconnectFromBus("provider");
    QDBusConnection::disconnectFromBus("consumer");
}

// No Avahi daemon is on a private bus: browsing must end in a clear "not available".
TEST(AvahiServiceBrowser, ReportsNotAvailableWhenNoAvahiDaemonAnswers) {
    PrivateDBus bus;
    ASSERT_TRUE(bus.isRunning());
    {
        AvahiServiceBrowser browser(bus.connect("browser"));
        auto browse = browser.browse("_hue._tcp");
        std::optional<TransportError> failure;
        int found = 0;
        auto onFailed =
            browse->failed.connect([&](const TransportError& error) { failure = error; });
        auto onFound = browse->found.connect([&](const ServiceInstance&) { ++found; });
        ASSERT_TRUE(spinUntil([&] { return failure.has_value(); }));
        EXPECT_EQ(failure->kind, TransportError::Kind::notAvailable);
        EXPECT_NE(failure->message.find("not available"), std::string::npos) << failure->message;
        EXPECT_EQ(found, 0);
    }
    QDBusConnection::disconnectFromBus("browser");
}

}  // namespace
}  // namespace veldrin::test
