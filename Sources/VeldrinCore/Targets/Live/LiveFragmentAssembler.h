#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Foundation/Json.h"

namespace veldrin {

// Puts a message the Live script sent in "part" fragments back together. One message is
// reassembled at a time; a fragment of another message (another id or count) starts over.
// The fragment count and the reassembled size are capped, so one datagram can't make the
// link reserve more than a bounded amount of memory.
class LiveFragmentAssembler {
  public:
    static constexpr std::int64_t kMaxFragments = 1024;
    static constexpr std::size_t kMaxMessageBytes = 4 * 1024 * 1024;

    // Takes one "part" message; gives the complete message's bytes once every fragment is
    // there. Malformed or oversized fragments are ignored.
    std::optional<std::string> add(const Json& fragment);

    // Whether a message is partly reassembled.
    bool isAssembling() const { return id_.has_value(); }

  private:
    void discard();

    std::optional<std::int64_t> id_;
    std::vector<std::optional<std::string>> pieces_;
    std::size_t bytes_ = 0;
};

// Standard Base64 (with padding) to bytes; none when the text is not valid Base64.
std::optional<std::string> decodeBase64(std::string_view text);

}  // namespace veldrin
