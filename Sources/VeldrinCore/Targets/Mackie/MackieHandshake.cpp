#include "VeldrinCore/Targets/Mackie/MackieHandshake.h"

#include <algorithm>
#include <string_view>

namespace veldrin {
namespace {

void append(std::vector<std::uint8_t>& bytes, std::span<const std::uint8_t> more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

}  // namespace

std::array<std::uint8_t, 4> MackieHandshake::header(int unit) {
    // 00 00 66: manufacturer id; 14: Mackie Control, 15: Mackie Control XT.
    return {0x00, 0x00, 0x66, static_cast<std::uint8_t>(unit == 0 ? 0x14 : 0x15)};
}

std::array<std::uint8_t, 7> MackieHandshake::serial(int unit) {
    return {'V', 'E', 'L', 'D', 'R', 'N', static_cast<std::uint8_t>('0' + unit % 10)};
}

bool MackieHandshake::isForUnit(int unit, std::span<const std::uint8_t> body) {
    const auto expected = header(unit);
    return body.size() >= 5 && std::equal(expected.begin(), expected.end(), body.begin());
}

MackieHandshake::Answer MackieHandshake::answer(int unit, std::span<const std::uint8_t> body) {
    Answer answer;
    if (!isForUnit(unit, body)) return answer;
    const auto reply = [&](std::uint8_t command, std::span<const std::uint8_t> data,
                           std::span<const std::uint8_t> more = {}) {
        answer.reply.push_back(0xF0);
        append(answer.reply, header(unit));
        answer.reply.push_back(command);
        append(answer.reply, data);
        append(answer.reply, more);
        answer.reply.push_back(0xF7);
    };
    switch (body[4]) {
        case kDeviceQuery:
            // 01: host connection query with the serial and the challenge.
            reply(0x01, serial(unit), kChallenge);
            break;
        case kHostConnectionReply:
            // 03: connection confirmed, with the serial.
            reply(0x03, serial(unit));
            answer.online = true;
            break;
        case kGoOffline:
            answer.online = false;
            break;
        case kVersionRequest: {
            // 14: version reply.
            constexpr std::string_view version = kVersion;
            const std::array<std::uint8_t, 5> ascii{
                static_cast<std::uint8_t>(version[0]), static_cast<std::uint8_t>(version[1]),
                static_cast<std::uint8_t>(version[2]), static_cast<std::uint8_t>(version[3]),
                static_cast<std::uint8_t>(version[4])};
            reply(0x14, ascii);
            break;
        }
        default:
            break;
    }
    return answer;
}

}  // namespace veldrin
