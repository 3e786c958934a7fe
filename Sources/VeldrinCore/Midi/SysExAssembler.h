#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace veldrin {

// Joins SysEx that arrives in pieces (F0 … in the first, … F7 in the last) into one body
// without F0 and F7. Only data bytes (below 0x80) are gathered: an F0 starts the message
// again, and any other status byte before the F7 voids it, so a byte the sender never meant
// as data is never masked into it. A message longer than the bound is dropped whole.
class SysExAssembler {
  public:
    static constexpr std::size_t kMaxBytes = 4096;

    // The body of the message this piece completes, if any.
    std::optional<std::vector<std::uint8_t>> append(std::span<const std::uint8_t> piece);

  private:
    void start();
    void drop();

    std::vector<std::uint8_t> body_;
    bool gathering_ = false;
    bool overflowed_ = false;
};

}  // namespace veldrin
