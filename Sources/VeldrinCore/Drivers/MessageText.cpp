#include "VeldrinCore/Drivers/MessageText.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace veldrin {

std::string_view describeMessage(const MIDIMessage& message, std::string_view kind,
                                 std::span<char> buffer) {
    char* out = buffer.data();
    char* const end = buffer.data() + buffer.size();
    auto text = [&](std::string_view part) {
        const auto count = std::min<std::size_t>(part.size(), static_cast<std::size_t>(end - out));
        std::memcpy(out, part.data(), count);
        out += count;
    };
    auto number = [&](int value) { out = std::to_chars(out, end, value).ptr; };
    constexpr std::string_view separator = " \u00B7 ";

    text("Ch ");
    number((message.channel & 0x0F) + 1);
    text(separator);
    text(kind);
    text(" ");
    number(message.number);
    text(separator);
    number(message.value);
    return {buffer.data(), static_cast<std::size_t>(out - buffer.data())};
}

}  // namespace veldrin
