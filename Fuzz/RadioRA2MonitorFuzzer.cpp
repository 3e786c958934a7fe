// What a RadioRA 2 repeater writes to its Telnet client: the login prompts, the prompt and the
// monitoring lines, in pieces cut at every 0x01 byte. Reading never crashes, levels stay finite
// and every LED is keyed "<device>:<button>".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "Support/FakeHttpClient.h"
#include "Support/FakeSocketFactory.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2Catalog.h"

using namespace veldrin;

namespace {

void checkLedKey(const std::string& key) {
    const std::size_t colon = key.find(':');
    FUZZ_CHECK(colon != std::string::npos);
    FUZZ_CHECK(parseRadioRA2Integer(std::string_view(key).substr(0, colon)).has_value());
    FUZZ_CHECK(parseRadioRA2Integer(std::string_view(key).substr(colon + 1)).has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    test::ManualScheduler scheduler;
    test::FakeSocketFactory sockets{scheduler};
    test::FakeHttpClient http{scheduler};
    RadioRA2 client{{sockets, http, scheduler, RadioRA2FactoryLogin{}, ""}};
    client.setSettings({"10.0.0.5", "", ""});
    client.retain();
    test::FakeStreamSocket* socket = sockets.lastConnection;
    if (!socket) return 0;
    socket->acceptConnection();

    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\x01') continue;
        socket->peerSends(text.substr(start, i - start));
        start = i + 1;
    }
    for (const auto& [id, level] : *client.levels) FUZZ_CHECK(std::isfinite(level));
    for (const auto& [key, lit] : *client.leds) checkLedKey(key);
    client.release();
    scheduler.advance(1);
    return 0;
}
