// Bytes from the UA Mixer Engine: split into frames at NUL bytes by a capped buffer, in pieces
// cut at every 0x01 byte, then parsed. The buffer never holds more than its capacity, frames
// hold no NUL, and what the buffer gives back is exactly the bytes that came in.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "VeldrinCore/Targets/UA/UAMixerProtocol.h"

using namespace veldrin;

namespace {

constexpr std::size_t kCapacity = 256;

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
            }
        }
        FUZZ_CHECK(joined.size() + buffer.pendingSize() == sent.size());
        FUZZ_CHECK(sent.compare(0, joined.size(), joined) == 0);
    }
    // A whole input read as one frame.
    (void)UAMixerProtocol::parseFrame(bytes);
    return 0;
}
