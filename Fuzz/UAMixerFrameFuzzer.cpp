// Bytes from the UA Mixer Engine: split into frames at NUL bytes by a capped buffer, in pieces
// cut at every 0x01 byte, then parsed. The buffer never holds more than its capacity, frames
// hold no NUL, and what the buffer gives back is exactly the bytes that came in. A number a
// frame carries (a value, or a range's "min", "max" or "default") can go back to the engine in
// a "set" command: its text is printable ASCII and reads back as the same double, or there is
// none.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "VeldrinCore/Targets/UA/UAMixerProtocol.h"

using namespace veldrin;

namespace {

constexpr std::size_t kCapacity = 256;

void checkValueText(const Json& value) {
    if (!value.is_number()) return;
    const double number = value.get<double>();
    const auto text = UAMixerProtocol::valueText(number);
    FUZZ_CHECK(text.has_value() == std::isfinite(number));
    if (!text) return;
    for (const char c : *text) FUZZ_CHECK(c > ' ' && c < 0x7F);
    double readBack = 0;
    const char* end = text->data() + text->size();
    const auto result = std::from_chars(text->data(), end, readBack);
    FUZZ_CHECK(result.ec == std::errc() && result.ptr == end && readBack == number);
}

void checkValueTexts(const Json& data) {
    checkValueText(data);
    if (!data.is_object()) return;
    for (const char* key : {"min", "max", "default"}) {
        if (const auto member = data.find(key); member != data.end()) checkValueText(*member);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    UAMixerProtocol::FrameBuffer buffer(kCapacity);
    std::string joined;  // the frames given back, each with its NUL again
    std::string sent;    // the bytes given to the buffer since it last overflowed
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i < size && bytes[i] != '\x01') continue;
        const std::string_view piece = bytes.substr(start, i - start);
        start = i + 1;
        sent += piece;
        const auto frames = buffer.append(piece);
        if (!frames) {
            FUZZ_CHECK(buffer.pendingSize() == 0);
            joined.clear();
            sent.clear();
            continue;
        }
        FUZZ_CHECK(buffer.pendingSize() <= kCapacity);
        for (const auto& frame : *frames) {
            FUZZ_CHECK(frame.find('\0') == std::string::npos);
            joined += frame;
            joined += '\0';
            if (const auto parsed = UAMixerProtocol::parseFrame(frame)) {
                FUZZ_CHECK(frame.find("path") != std::string::npos);
                if (parsed->data) checkValueTexts(*parsed->data);
            }
        }
        FUZZ_CHECK(joined.size() + buffer.pendingSize() == sent.size());
        FUZZ_CHECK(sent.compare(0, joined.size(), joined) == 0);
    }
    // A whole input read as one frame.
    (void)UAMixerProtocol::parseFrame(bytes);
    return 0;
}
