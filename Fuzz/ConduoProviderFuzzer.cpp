// What a consumer sends to an app that offers controls. The first input byte says whether the
// consumer first says hello with the announced key; the rest arrives in pieces cut at every
// 0x01 byte. Nothing crashes; a turn has exactly one of a value in 0…1 and steps and names a
// control that turns, a press names one that presses, and only offered meters are watched.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Conduo/Announcement.h"
#include "Conduo/ConduoProvider.h"
#include "Conduo/Discovery.h"
#include "Conduo/DrainingConnections.h"
#include "Conduo/Message.h"
#include "FuzzCheck.h"
#include "Support/FakeNotificationBus.h"
#include "Support/FakeSocketFactory.h"
#include "Support/ManualScheduler.h"

using namespace conduo;

namespace {

Control make(const std::string& id, Control::Kind kind, std::optional<double> value = std::nullopt,
             std::optional<bool> on = std::nullopt, bool readOnly = false) {
    return Control::make(id, id, std::move(kind), value, std::nullopt, on, std::nullopt,
                         std::nullopt, readOnly);
}

const Control* find(const std::vector<Control>& controls, const std::string& id) {
    for (const auto& control : controls) {
        if (control.id == id) return &control;
    }
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    veldrin::test::ManualScheduler scheduler;
    veldrin::test::FakeSocketFactory sockets{scheduler};
    DrainingConnections draining{scheduler};
    auto session = std::make_shared<veldrin::test::FakeNotificationBus::Session>();
    veldrin::test::FakeNotificationBus bus{session, 777};
    const Discovery discovery = Discovery::standard();
    const std::vector<Control> controls{make("gain", Control::Kind::level(), 0.5, true),
                                        make("fixed", Control::Kind::level(), 0.2, {}, true),
                                        make("jog", Control::Kind::steps()),
                                        make("mute", Control::Kind::toggle(), {}, false),
                                        make("go", Control::Kind::button()),
                                        make("out", Control::Kind::meter())};
    ConduoProvider provider{{bus, sockets, scheduler, scheduler, draining,
                             [] { return Announcement::formatKey(0xABC, 1); }, 777},
                            "org.example.Mixer",
                            "Mixer",
                            "2.0",
                            controls,
                            discovery};
    provider.onTurn = [&](const ConduoProvider::Turn& turn) {
        const Control* control = find(controls, turn.id);
        FUZZ_CHECK(control && control->kind.turns() && !control->readOnly);
        FUZZ_CHECK(turn.value.has_value() != turn.steps.has_value());
        if (turn.value) FUZZ_CHECK(*turn.value >= 0 && *turn.value <= 1);
    };
    provider.onPress = [&](const ConduoProvider::Press& press) {
        const Control* control = find(controls, press.id);
        FUZZ_CHECK(control && control->kind.presses() && !control->readOnly);
    };
    provider.onWatchedMetersChange = [&](const std::set<std::string>& watched) {
        for (const auto& id : watched) {
            const Control* control = find(controls, id);
            FUZZ_CHECK(control && control->kind == Control::Kind::meter());
        }
    };
    provider.start();
    if (!sockets.lastListener) return 0;
    auto gone = std::make_shared<bool>(false);
    sockets.lastListener->beforeAccept = [gone](veldrin::test::FakeStreamSocket& socket) {
        socket.onDestroyed = [gone] { *gone = true; };
    };
    veldrin::test::FakeStreamSocket* consumer =
        sockets.lastListener->connectPeer({"127.0.0.1", 40000, {}});
    scheduler.runDue();
    if (data[0] % 2 == 0 && !*gone) {
        consumer->peerSends(Message{
            Hello{"veldrin.desktop", "Veldrin", "1.0", 3, Announcement::formatKey(0xABC, 1)}}
                                .encoded());
    }

    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\x01') continue;
        if (*gone || !consumer->isOpen()) break;
        consumer->peerSends(text.substr(start, i - start));
        start = i + 1;
        scheduler.runDue();
    }
    provider.set("gain", 0.25);
    provider.sendMeter("out", {-12, -6});
    scheduler.advance(5);
    provider.stop();
    scheduler.advance(5);
    return 0;
}
