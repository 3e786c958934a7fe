// What an OBS WebSocket server sends, and OBS's own settings files. A parsed message has an
// object "d" and serialises into text that parses to the same message; settings read from
// either file have a port that fits a URL or the default.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "VeldrinCore/Targets/OBS/OBSMessages.h"
#include "VeldrinCore/Targets/OBS/OBSServerSettings.h"

using namespace veldrin;

namespace {

void checkMessage(std::string_view text) {
    const auto envelope = OBSMessages::parse(text);
    if (!envelope) return;
    FUZZ_CHECK(envelope->data.is_object());
    if (envelope->op < INT32_MIN || envelope->op > INT32_MAX) return;
    const auto serialised = OBSMessages::serialise(static_cast<int>(envelope->op), envelope->data);
    if (!serialised) return;  // text that is not UTF-8
    const auto again = OBSMessages::parse(*serialised);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->op == envelope->op);
    FUZZ_CHECK(again->data == envelope->data);
}

void checkSettings(const std::optional<OBSServerSettings>& settings) {
    if (!settings) return;
    (void)OBSMessages::address("localhost", settings->port);
}

void checkConfigJson(std::string_view text) {
    checkSettings(OBSServerSettings::fromConfigJson(text));
}

void checkGlobalIni(std::string_view text) {
    checkSettings(OBSServerSettings::fromGlobalIni(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkPickedByFirstByte(data, size, {checkMessage, checkConfigJson, checkGlobalIni});
    return 0;
}
