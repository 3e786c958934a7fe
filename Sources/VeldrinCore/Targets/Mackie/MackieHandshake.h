#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace veldrin {

// The SysEx handshake with which a DAW brings an emulated unit online. Pure: a body (the bytes
// between F0 and F7) in, the reply and the unit's new online state out.
class MackieHandshake {
  public:
    // Commands from the DAW (the fifth body byte).
    static constexpr std::uint8_t kDeviceQuery = 0x00;
    static constexpr std::uint8_t kHostConnectionReply = 0x02;
    static constexpr std::uint8_t kGoOffline = 0x0F;
    static constexpr std::uint8_t kDisplayText = 0x12;
    static constexpr std::uint8_t kVersionRequest = 0x13;
    // The fixed challenge of every host connection query; the DAW's answer is not checked.
    static constexpr std::array<std::uint8_t, 4> kChallenge{0x10, 0x20, 0x30, 0x40};
    static constexpr const char* kVersion = "V1.02";

    struct Answer {
        // The whole reply, F0 to F7; empty when there is none.
        std::vector<std::uint8_t> reply;
        // The unit's online state after the message; none: unchanged.
        std::optional<bool> online;
    };

    // 00 00 66 14 for the main unit (0), 00 00 66 15 for an extender (1–3).
    static std::array<std::uint8_t, 4> header(int unit);
    // "VELDRN" and the unit's index as one digit.
    static std::array<std::uint8_t, 7> serial(int unit);
    // Whether `body` is addressed to the unit's model and long enough to carry a command.
    static bool isForUnit(int unit, std::span<const std::uint8_t> body);
    // The answer to a SysEx body; display text is the surface's own business and answers
    // nothing here.
    static Answer answer(int unit, std::span<const std::uint8_t> body);
};

}  // namespace veldrin
