#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace veldrin {

// Splits the bytes a DAW writes to one emulated unit into channel messages and SysEx bodies.
// Channel messages must arrive whole within one byte list (no running status); a SysEx message
// may span several lists and is dropped once it grows past the cap.
class MackieByteParser {
  public:
    // The most bytes the reassembly buffer holds, the opening F0 included: a SysEx body of
    // more than 4,095 bytes never arrives.
    static constexpr std::size_t kSysExLimit = 4096;

    // Calls `onChannel(std::span<const std::uint8_t>)` with each complete 2- or 3-byte channel
    // message and `onSysEx(std::span<const std::uint8_t>)` with the bytes between F0 and F7 of
    // each complete SysEx message, in order.
    template <typename OnChannel, typename OnSysEx>
    void parse(std::span<const std::uint8_t> bytes, OnChannel&& onChannel, OnSysEx&& onSysEx);

    bool isInSysEx() const { return !sysEx_.empty(); }

  private:
    // F0 and the body so far; empty while no SysEx is in progress.
    std::vector<std::uint8_t> sysEx_;
};

template <typename OnChannel, typename OnSysEx>
void MackieByteParser::parse(std::span<const std::uint8_t> bytes, OnChannel&& onChannel,
                             OnSysEx&& onSysEx) {
    std::size_t index = 0;
    while (index < bytes.size()) {
        const std::uint8_t byte = bytes[index];
        if (!sysEx_.empty()) {
            ++index;
            if (byte == 0xF7) {
                onSysEx(std::span<const std::uint8_t>(sysEx_).subspan(1));
                sysEx_.clear();
            } else if (sysEx_.size() >= kSysExLimit) {
                sysEx_.clear();  // too long: the rest is skipped as stray bytes
            } else {
                sysEx_.push_back(byte);
            }
            continue;
        }
        if (byte >= 0x80 && byte <= 0xEF) {
            // 0xC0–0xDF (program change, channel pressure) carry one data byte, the rest two.
            const std::size_t length = (byte & 0xE0) == 0xC0 ? 2 : 3;
            if (bytes.size() - index < length) return;  // cut off: the rest is dropped
            onChannel(bytes.subspan(index, length));
            index += length;
        } else if (byte == 0xF0) {
            sysEx_.push_back(byte);
            ++index;
        } else {
            ++index;  // a data byte without status, or a system message: skipped
        }
    }
}

}  // namespace veldrin
