// What the Live script reports, one datagram a line, to the session picture: tracks, device,
// box, master, transport and meters, whole or in parts. Nothing crashes, the selected track is
// never negative, and the tracks a number resolves to are ones the session holds.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "FuzzCheck.h"
#include "Support/FakeSocketFactory.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Targets/Live/AbletonLive.h"

using namespace veldrin;

namespace {

// Keeps the first datagram socket bound: the one the script's reports arrive on.
class Sockets : public test::FakeSocketFactory {
  public:
    using FakeSocketFactory::FakeSocketFactory;
    DatagramResult bindDatagram(BindScope scope, int port) override {
        auto result = FakeSocketFactory::bindDatagram(scope, port);
        if (!listener && std::holds_alternative<std::unique_ptr<DatagramSocket>>(result)) {
            listener = lastDatagramSocket;
        }
        return result;
    }
    test::FakeDatagramSocket* listener = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    test::ManualScheduler scheduler;
    Sockets sockets{scheduler};
    AbletonLive live{{sockets, scheduler, scheduler}};
    live.retain();
    if (!sockets.listener) return 0;
    auto meter = live.subscribeMeter(-1, [](double level) { FUZZ_CHECK(std::isfinite(level)); });

    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        sockets.listener->deliver(text.substr(start, end - start), {"127.0.0.1", 5555});
        start = end + 1;
    }
    FUZZ_CHECK(!*live.selectedTrack || **live.selectedTrack >= 0);
    for (const std::int64_t number :
         {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, INT64_MIN, INT64_MAX}) {
        if (const auto track = live.track(number)) {
            FUZZ_CHECK(std::find(live.tracks->begin(), live.tracks->end(), *track) !=
                       live.tracks->end());
        }
    }
    live.setVolume(-1, 0.5);
    live.setParameter(3, 2);
    scheduler.advance(10);
    live.release();
    return 0;
}
