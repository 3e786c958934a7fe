// A UA Midi Control preset file as the user's folder holds it: importing never crashes, and
// every entry it gives is one the engine can use (a 7-bit number, a channel and a control).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "FuzzCheck.h"
#include "VeldrinCore/Targets/UA/UAMidiControlImport.h"

using namespace veldrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = UAMidiControlImport::entries(text, 1, 2);
    const auto* entries = std::get_if<std::vector<UAMidiControlImport::Entry>>(&result);
    if (!entries) return 0;
    std::int64_t previous = -1;
    for (const auto& entry : *entries) {
        FUZZ_CHECK(entry.number >= 0 && entry.number <= 127);
        FUZZ_CHECK(entry.number > previous);  // ascending, one entry a number
        previous = entry.number;
        FUZZ_CHECK(!entry.turn.empty() || !entry.push.empty());
        FUZZ_CHECK(UAMidiControlImport::split(entry.channel + "/x").has_value());
    }
    return 0;
}
