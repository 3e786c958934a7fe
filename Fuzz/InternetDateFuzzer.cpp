// Dates as shared files carry them. A text that reads as a date is written back as exactly
// that text; any count of seconds written reads back as itself once brought within the years
// 0 to 9999.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "FuzzCheck.h"
#include "VeldrinCore/Sharing/InternetDate.h"

using namespace veldrin;

namespace {

constexpr std::int64_t kFirstSecond = -62167219200;  // 0000-01-01T00:00:00Z
constexpr std::int64_t kLastSecond = 253402300799;   // 9999-12-31T23:59:59Z

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto seconds = internetdate::parse(text)) {
        FUZZ_CHECK(*seconds >= kFirstSecond && *seconds <= kLastSecond);
        FUZZ_CHECK(internetdate::format(*seconds) == text);
    }
    if (size >= sizeof(std::int64_t)) {
        std::int64_t seconds = 0;
        std::memcpy(&seconds, data, sizeof seconds);
        const auto reread = internetdate::parse(internetdate::format(seconds));
        FUZZ_CHECK(reread == std::clamp(seconds, kFirstSecond, kLastSecond));
    }
    return 0;
}
