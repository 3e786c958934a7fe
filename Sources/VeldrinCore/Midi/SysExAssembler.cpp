#include "VeldrinCore/Midi/SysExAssembler.h"

#include <utility>

namespace veldrin {

namespace {

constexpr std::uint8_t kSysExStart = 0xF0;
constexpr std::uint8_t kSysExEnd = 0xF7;

}  // namespace

std::optional<std::vector<std::uint8_t>> SysExAssembler::append(
    std::span<const std::uint8_t> piece) {
    std::optional<std::vector<std::uint8_t>> completed;
    for (const std::uint8_t byte : piece) {
        if (byte == kSysExStart) {
            start();
        } else if (!gathering_) {
            continue;  // a tail without its start, or the rest of a voided message
        } else if (byte == kSysExEnd) {
            if (!overflowed_) completed = std::exchange(body_, {});
            drop();
        } else if (byte >= 0x80) {
            drop();  // a status byte ends the message unfinished
        } else if (!overflowed_) {
            if (body_.size() == kMaxBytes) {
                overflowed_ = true;
                body_ = {};
            } else {
                body_.push_back(byte);
            }
        }
    }
    return completed;
}

void SysExAssembler::start() {
    body_.clear();
    gathering_ = true;
    overflowed_ = false;
}

void SysExAssembler::drop() {
    body_.clear();
    gathering_ = false;
    overflowed_ = false;
}

}  // namespace veldrin
