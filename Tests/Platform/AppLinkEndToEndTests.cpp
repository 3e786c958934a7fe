#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Conduo/ConduoProvider.h"
#include "Platform/DBusNotificationBus.h"
#include "Platform/LinuxLocalPeers.h"
#include "Platform/LinuxSocketFactory.h"
#include "Platform/LinuxWorkspace.h"
#include "Platform/QtScheduler.h"
#include "PrivateDBus.h"
#include "SpinEventLoop.h"
#include "Support/InMemoryStore.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/AppLink/AppLink.h"
#include "VeldrinCore/Targets/AppLink/AppLinkTarget.h"

namespace veldrin::test {
namespace {

// A provider app and the app link meet in one process as two apps would: announcements over
// a private session bus, the line connection over real loopback TCP, the listener's owner and
// the announcer's pid judged by the real system. A knob turned on a level control reaches the
// provider's host, whose answer comes back to the knob's ring; the provider's meter comes
// back to another knob's ring.
TEST(AppLinkEndToEnd, AKnobTurnReachesTheProviderAndItsMeterComesBackToTheRing) {
    PrivateDBus bus;
    ASSERT_TRUE(bus.isRunning());
    {
        DBusNotificationBus providerBus(bus.connect("applink-provider"));
        DBusNotificationBus consumerBus(bus.connect("applink-consumer"));
        QtScheduler scheduler;
        LinuxSocketFactory sockets;
        conduo::DrainingConnections draining(scheduler);
        QTemporaryDir apps;
        LinuxWorkspace workspace({apps.path().toStdString()}, "/proc", 60000);
        LinuxLocalPeers peers(workspace);
        InMemoryStore store;

        std::random_device randomness;
        conduo::ConduoProvider provider(
            {providerBus, sockets, scheduler, scheduler, draining,
             [&] { return conduo::Announcement::makeKey(randomness); },
             static_cast<std::int32_t>(QCoreApplication::applicationPid())},
            "org.example.Mixer", "Mixer", "1.0",
            {conduo::Control::make("gain", "Gain", conduo::Control::Kind::level(), 0.25),
             conduo::Control::make("out", "Output", conduo::Control::Kind::meter())},
            conduo::Discovery::standard());
        std::vector<double> turned;
        provider.onTurn = [&](const conduo::ConduoProvider::Turn& turn) {
            turned.push_back(*turn.value);
            provider.set(turn.id, turn.value);  // the host reports where the control went
        };

        AppLink link(AppLink::Services{{consumerBus, sockets, scheduler, draining, peers}, store},
                     "veldrin.desktop", "1.0");
        link.start();
        QCoreApplication::processEvents();
        provider.start();
        ASSERT_TRUE(spinUntil([&] {
            const AppLink::App* app = link.app("org.example.Mixer");
            return app && app->isConnected;
        }));

        EncoderMapping mapping;
        mapping.kind = TargetKind::appLink;
        mapping.linkApp = "org.example.Mixer";
        mapping.linkControl = "gain";
        auto knob = std::make_shared<AppLinkTarget>(mapping, link, scheduler);
        std::vector<double> ring;
        knob->onExternalChange = [&](double level) { ring.push_back(level); };
        knob->start();
        EXPECT_EQ(ring, std::vector<double>{0.25});

        knob->encoderChanged(0.7);
        ASSERT_TRUE(spinUntil([&] { return ring.size() == 2; }));
        EXPECT_EQ(turned, std::vector<double>{0.7});
        EXPECT_EQ(ring.back(), 0.7);

        mapping.linkControl = "out";
        auto meterKnob = std::make_shared<AppLinkTarget>(mapping, link, scheduler);
        std::vector<double> meterRing;
        std::optional<std::string> meterText;
        meterKnob->onExternalChange = [&](double level) { meterRing.push_back(level); };
        meterKnob->onValueText = [&](std::optional<std::string> text) { meterText = text; };
        meterKnob->start();
        ASSERT_TRUE(spinUntil([&] { return provider.watchedMeters().contains("out"); }));
        ASSERT_TRUE(spinUntil([&] {
            provider.sendMeter("out", {-30});
            return !meterRing.empty() && meterRing.back() > 0.49;
        }));
        EXPECT_DOUBLE_EQ(meterRing.back(), 0.5);
        EXPECT_EQ(meterText, "\u221230.0 dB");

        knob->stop();
        meterKnob->stop();
        provider.stop();
        ASSERT_TRUE(spinUntil([&] { return !link.app("org.example.Mixer")->isConnected; }));
    }
    QDBusConnection::disconnectFromBus("applink-provider");
    QDBusConnection::disconnectFromBus("applink-consumer");
}

}  // namespace
}  // namespace veldrin::test
