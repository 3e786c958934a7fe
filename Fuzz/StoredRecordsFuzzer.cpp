// The other documents kept in the user defaults: a controller's setups, its scenes, the Twister
// settings read from the hardware. The first byte picks the kind. What decodes, encoded and
// decoded again, gives the same value.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Model/DeviceSetup.h"
#include "VeldrinCore/Model/LEDSnapshot.h"

using namespace veldrin;

namespace {

template <typename T>
void checkRoundTrip(const Json& json) {
    const auto decoded = tryFromJson<T>(json);
    if (!decoded) return;
    const auto again = tryFromJson<T>(Json::parse(toJson(*decoded).dump()));
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(toJson(*again) == toJson(*decoded));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Json json = parseJson(text);
    if (json.is_discarded()) return 0;
    switch (data[0] % 3) {
        case 0:
            checkRoundTrip<std::vector<DeviceSetup>>(json);
            break;
        case 1: {
            const LEDSnapshot::ReadDefaults fallbacks{[] { return Uuid(); }, 0};
            try {
                const auto scenes = LEDSnapshot::listFromJson(json, fallbacks);
                const auto again =
                    LEDSnapshot::listFromJson(Json::parse(toJson(scenes).dump()), fallbacks);
                FUZZ_CHECK(toJson(again) == toJson(scenes));
            } catch (const DecodingError&) {
            }
            break;
        }
        case 2:
            checkRoundTrip<TwisterSettings>(json);
            break;
    }
    return 0;
}
