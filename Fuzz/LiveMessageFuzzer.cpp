// What the Live script sends: one JSON message a line. Every line goes to the fragment
// assembler, whose reassembled messages stay within its cap, and to the member readers, which
// never fail on a wrong type.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Targets/Live/LiveFragmentAssembler.h"
#include "VeldrinCore/Targets/Live/LiveMessageReading.h"

using namespace veldrin;

namespace {

void readMembers(const Json& message) {
    (void)liveMessage::string(message, "name");
    (void)liveMessage::number(message, "value");
    (void)liveMessage::integer(message, "index");
    (void)liveMessage::boolean(message, "on");
    (void)liveMessage::strings(message, "names");
    (void)liveMessage::integers(message, "indexes");
    (void)liveMessage::numbers(message, "levels");
    (void)liveMessage::track(message);
    (void)liveMessage::parameter(message);
    (void)liveMessage::tracks(message, "tracks");
    (void)liveMessage::parameters(message, "parameters");
    (void)liveMessage::pageParameters(message, "page");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LiveFragmentAssembler assembler;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;

        if (const auto bytes = decodeBase64(line)) FUZZ_CHECK(bytes->size() <= line.size() / 4 * 3);
        const Json message = parseJson(line);
        if (message.is_discarded()) continue;
        readMembers(message);
        if (const auto whole = assembler.add(message)) {
            FUZZ_CHECK(whole->size() <= LiveFragmentAssembler::kMaxMessageBytes);
            FUZZ_CHECK(!assembler.isAssembling());
        }
    }
    return 0;
}
