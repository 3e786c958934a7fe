#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Conduo/Announcement.h"
#include "Conduo/Message.h"
#include "Support/FakeLocalPeers.h"
#include "Support/FakeNotificationBus.h"
#include "Support/FakeSocketFactory.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Targets/AppLink/AppLink.h"

namespace veldrin::test {

// An app link on a fake session bus and fake loopback sockets; the test plays the apps that
// offer controls, each through the socket the link connected to it.
class AppLinkFixture : public ::testing::Test {
  protected:
    static constexpr const char* kKey = "00112233445566778899aabbccddeeff";

    std::unique_ptr<AppLink> makeLink() {
        return std::make_unique<AppLink>(
            AppLink::Services{{bus, sockets, scheduler, draining, peers}, store}, "veldrin.desktop",
            "1.0");
    }

    // An app that announces `port`, says hello as `name` and offers `controls`.
    FakeStreamSocket* connectApp(const std::string& app, const std::string& name,
                                 const std::vector<conduo::Control>& controls, int port = 0) {
        if (port == 0) port = nextPort++;
        const conduo::Announcement announcement{app, name, static_cast<std::uint16_t>(port),
                                                3,   kKey, std::nullopt};
        FakeNotificationBus::postFrom(*session,
                                      BusNotification{conduo::Discovery::standard().announceName(),
                                                      announcement.json(), 4242});
        FakeStreamSocket* socket = sockets.lastConnection;
        if (!socket || socket->port != port) return nullptr;
        socket->acceptConnection();
        socket->takeSent();
        say(*socket, conduo::Message{conduo::Hello{app, name, std::nullopt, 3, std::nullopt}});
        say(*socket, conduo::Message{conduo::Message::Controls{controls}});
        return socket;
    }
    static void say(FakeStreamSocket& socket, const conduo::Message& message) {
        socket.peerSends(message.encoded());
    }
    // The messages the link sent to an app since the last look.
    static std::vector<conduo::Message> sent(FakeStreamSocket& socket) {
        std::vector<conduo::Message> messages;
        const std::string bytes = socket.takeSent();
        std::size_t start = 0;
        for (std::size_t end = bytes.find('\n'); end != std::string::npos;
             end = bytes.find('\n', start)) {
            auto decoded = conduo::Message::decode(bytes.substr(start, end - start));
            if (auto* m = std::get_if<conduo::Message>(&decoded)) messages.push_back(*m);
            start = end + 1;
        }
        return messages;
    }

    static conduo::Control control(const std::string& id, const char* kind,
                                   std::optional<double> value = std::nullopt,
                                   std::optional<std::string> text = std::nullopt,
                                   std::optional<bool> on = std::nullopt, bool readOnly = false,
                                   std::optional<int> channels = std::nullopt) {
        return conduo::Control::make(id, id + " name", conduo::Control::Kind(kind), value,
                                     std::move(text), on, std::nullopt, channels, readOnly);
    }

    ManualScheduler scheduler;
    FakeSocketFactory sockets{scheduler};
    conduo::DrainingConnections draining{scheduler};
    std::shared_ptr<FakeNotificationBus::Session> session =
        std::make_shared<FakeNotificationBus::Session>();
    FakeNotificationBus bus{session, 100};
    FakeLocalPeers peers;
    InMemoryStore store;
    int nextPort = 50000;
};

}  // namespace veldrin::test
