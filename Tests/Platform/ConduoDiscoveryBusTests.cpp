#include <gtest/gtest.h>

#include <QCoreApplication>
#include <optional>
#include <vector>

#include "Conduo/Announcement.h"
#include "Conduo/Discovery.h"
#include "Conduo/ObserverBag.h"
#include "Platform/DBusNotificationBus.h"
#include "PrivateDBus.h"
#include "SpinEventLoop.h"

namespace veldrin::test {
namespace {

// A provider's announcement crosses a real bus to a consumer on another connection, and the
// consumer trusts the pid the bus daemon reports, never the one written in the announcement.
TEST(ConduoDiscoveryBus, AnnouncementReachesAnotherConnectionWithTheBusVerifiedPid) {
    PrivateDBus bus;
    ASSERT_TRUE(bus.isRunning());
    const std::int64_t ownPid = QCoreApplication::applicationPid();
    const auto discovery = conduo::Discovery::standard();
    conduo::Announcement claimed{"Veldrin",
                                 "Studio",
                                 50123,
                                 1,
                                 "0123456789abcdef0123456789abcdef",
                                 static_cast<std::int32_t>(ownPid + 1)};
    std::vector<conduo::Discovery::Notice> notices;
    {
        const QDBusConnection providerSide = bus.connect("conduo-provider");
        const QDBusConnection consumerSide = bus.connect("conduo-consumer");
        DBusNotificationBus providerBus(providerSide);
        DBusNotificationBus consumerBus(consumerSide);
        conduo::ObserverBag consumer(consumerBus);
        conduo::Discovery::observe(
            discovery.announceName(), consumer,
            [&](const conduo::Discovery::Notice& notice) { notices.push_back(notice); });
        // The match rule is in place before the provider posts.
        ASSERT_TRUE(PrivateDBus::roundTrip(consumerSide));

        ASSERT_EQ(providerBus.post(discovery.announceName(), claimed.json()), std::nullopt);
        ASSERT_TRUE(spinUntil([&] { return !notices.empty(); }));
        // A stray duplicate would be here by now.
        ASSERT_TRUE(PrivateDBus::roundTrip(consumerSide));
        QCoreApplication::processEvents();

        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].object, claimed.json());
        EXPECT_EQ(notices[0].senderPid, ownPid);
        const auto observed = conduo::Announcement::fromNotice(notices[0]);
        ASSERT_TRUE(observed.has_value());
        auto expected = claimed;
        expected.pid = static_cast<std::int32_t>(ownPid);
        EXPECT_EQ(*observed, expected);

        // Once the consumer removes its registrations, further announcements pass it by.
        consumer.removeAll();
        ASSERT_EQ(providerBus.post(discovery.announceName(), claimed.json()), std::nullopt);
        // Once the daemon has passed the post on and the consumer's side has received it, a
        // delivery would show.
        ASSERT_TRUE(PrivateDBus::roundTrip(providerSide));
        ASSERT_TRUE(PrivateDBus::roundTrip(consumerSide));
        QCoreApplication::processEvents();
        EXPECT_EQ(notices.size(), 1u);
    }
    QDBusConnection::disconnectFromBus("conduo-provider");
    QDBusConnection::disconnectFromBus("conduo-consumer");
}

}  // namespace
}  // namespace veldrin::test
