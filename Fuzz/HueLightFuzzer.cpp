// What a Hue bridge tells a light target: the first input byte picks the control and whether
// the target is a light or a group; the rest holds the body of the resource's state reply and,
// after the first NUL byte, the bytes of the event stream, cut into pieces at every 0x01 byte.
// Judging never crashes, and what the target reports to the ring and the LED stays in 0…1.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "Support/FakeHttpClient.h"
#include "Support/ManualScheduler.h"
#include "Support/PairedHueBridge.h"
#include "VeldrinCore/Model/NetworkSettings.h"
#include "VeldrinCore/Model/TargetOptions.h"
#include "VeldrinCore/Targets/Hue/HueLightServices.h"
#include "VeldrinCore/Targets/Hue/HueLightTarget.h"

using namespace veldrin;

namespace {

bool isUnit(double value) {
    return value >= 0 && value <= 1;
}

// Answers every pending state request with `body`.
void answerReads(test::FakeHttpClient& http, std::string_view body) {
    for (std::size_t i = 0; i < http.count(); ++i) {
        auto& exchange = http.exchange(i);
        if (!exchange.finished && !exchange.cancelled && !exchange.isEventStream &&
            exchange.request.method == "GET") {
            http.respond(i, 200, std::string(body));
        }
    }
}

std::optional<std::size_t> openStream(test::FakeHttpClient& http) {
    for (std::size_t i = http.count(); i-- > 0;) {
        const auto& exchange = http.exchange(i);
        if (exchange.isEventStream && !exchange.finished && !exchange.cancelled) return i;
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto control = static_cast<HueControl>(data[0] % 4);
    const bool isGroup = (data[0] & 0x10) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = text.find('\0');
    const std::string_view stateBody = text.substr(0, split);
    const std::string_view streamBytes =
        split == std::string_view::npos ? std::string_view() : text.substr(split + 1);

    test::ManualScheduler scheduler;
    test::FakeHttpClient http{scheduler};
    HueLightServices services{http, scheduler, scheduler};
    auto target = std::make_shared<HueLightTarget>(services, test::pairedHueBridge(),
                                                   isGroup ? "group:1" : "2", control);
    target->onExternalChange = [](double value) { FUZZ_CHECK(isUnit(value)); };
    target->onColorChange = [](std::optional<double> hue) { FUZZ_CHECK(!hue || isUnit(*hue)); };
    target->start();
    answerReads(http, stateBody);

    if (const auto stream = openStream(http)) {
        http.startStream(*stream, 200);
        std::size_t start = 0;
        for (std::size_t i = 0; i <= streamBytes.size(); ++i) {
            if (i < streamBytes.size() && streamBytes[i] != '\x01') continue;
            if (!openStream(http)) break;
            http.streamBytes(*stream, streamBytes.substr(start, i - start));
            start = i + 1;
        }
    }
    // The next poll reads the state again, after the event stream's members were followed.
    scheduler.advance(61);
    answerReads(http, stateBody);
    target->stop();
    return 0;
}
