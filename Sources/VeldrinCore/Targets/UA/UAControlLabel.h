#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldrin {

struct UAChannel;

// The human labels of UA Console controls and the whole property paths of a channel's
// controls.
namespace UAControlLabel {

// The control name of the display-only level meter.
inline constexpr std::string_view meter = "meters";

// The text shown for `control` (relative to its channel or a whole path); the channel's own
// options win when a channel is given. Never fails: at worst a part of the control text.
std::string label(std::string_view control, const UAChannel* channel);

// The whole property path of `control` on the channel at `channelPath`; none for an empty
// control, or a relative one without a channel.
std::optional<std::string> fullPath(std::string_view control, std::string_view channelPath);

// A decimal text of a signed 64-bit value with an optional leading sign, and nothing else.
std::optional<std::int64_t> integerKey(std::string_view text);

}  // namespace UAControlLabel

}  // namespace veldrin
