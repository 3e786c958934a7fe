// What an app that offers controls sends over its link once it has said hello: the input, in
// pieces cut at every 0x01 byte. The link never crashes, every meter level it hands out is in
// 0…1, and what it remembers of the apps reads back the same in a new link.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Conduo/Announcement.h"
#include "Conduo/Discovery.h"
#include "Conduo/DrainingConnections.h"
#include "Conduo/Message.h"
#include "FuzzCheck.h"
#include "Support/FakeLocalPeers.h"
#include "Support/FakeNotificationBus.h"
#include "Support/FakeSocketFactory.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Targets/AppLink/AppLink.h"

using namespace veldrin;

namespace {

constexpr const char* kApp = "com.example.mixer";

struct World {
    test::ManualScheduler scheduler;
    test::FakeSocketFactory sockets{scheduler};
    conduo::DrainingConnections draining{scheduler};
    std::shared_ptr<test::FakeNotificationBus::Session> session =
        std::make_shared<test::FakeNotificationBus::Session>();
    test::FakeNotificationBus bus{session, 100};
    test::FakeLocalPeers peers;
    test::InMemoryStore store;

    std::unique_ptr<AppLink> makeLink() {
        return std::make_unique<AppLink>(
            AppLink::Services{{bus, sockets, scheduler, draining, peers}, store}, "veldrin.desktop",
            "1.0");
    }
};

bool isUnit(double level) {
    return std::isfinite(level) && level >= 0 && level <= 1;
}

// The apps as a new link, started from what this one stored, knows them.
std::map<std::string, AppLink::App> remembered(const std::map<std::string, AppLink::App>& apps) {
    std::map<std::string, AppLink::App> result;
    for (const auto& [id, app] : apps) {
        AppLink::App copy = app;
        copy.isConnected = false;
        for (auto& control : copy.controls) control = control.definition();
        result.emplace(id, std::move(copy));
    }
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    World world;
    auto link = world.makeLink();
    link->start();
    std::optional<Connection> meter = link->subscribeMeter(
        AppLink::source(kApp, "out"),
        [](double left, double right) { FUZZ_CHECK(isUnit(left) && isUnit(right)); });

    const conduo::Announcement announcement{
        kApp, "Mixer", 50000, 3, "00112233445566778899aabbccddeeff", std::nullopt};
    test::FakeNotificationBus::postFrom(
        *world.session,
        BusNotification{conduo::Discovery::standard().announceName(), announcement.json(), 4242});
    test::FakeStreamSocket* socket = world.sockets.lastConnection;
    if (!socket) return 0;
    auto alive = std::make_shared<bool>(true);
    socket->onDestroyed = [alive] { *alive = false; };
    socket->acceptConnection();
    socket->peerSends(
        conduo::Message{conduo::Hello{kApp, "Mixer", std::nullopt, 3, std::nullopt}}.encoded());

    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\x01') continue;
        if (!*alive || !socket->isOpen()) break;
        socket->peerSends(text.substr(start, i - start));
        start = i + 1;
        world.scheduler.advance(0.05);
    }
    world.scheduler.advance(1);

    const auto expected = remembered(*link->apps());
    meter.reset();
    link.reset();
    auto again = world.makeLink();
    FUZZ_CHECK(*again->apps() == expected);
    return 0;
}
