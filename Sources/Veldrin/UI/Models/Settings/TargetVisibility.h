#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "VeldrinCore/Model/TargetKind.h"

namespace veldrin {

class KeyValueStore;

// Which target kinds a control's Controls menu offers: the user's hidden kinds (stored under
// "targets.hidden" as sorted raw values joined by ","), kinds still in development (only while
// "showInDevelopment" is on), and what fits the control (no wheel on a pad, Shift only on a
// pressable main-layer control). The current kind and "Unassigned" are always offered.
namespace TargetVisibility {

inline constexpr const char* kHiddenKey = "targets.hidden";
inline constexpr const char* kShowInDevelopmentKey = "showInDevelopment";

// The hidden set while the key is absent: nothing is hidden.
const std::set<TargetKind>& hiddenByDefault();

// The kinds a stored value hides: pieces between commas, each an exact raw value; empty
// pieces and pieces that name no kind are ignored.
std::set<TargetKind> hidden(const std::optional<std::string>& stored);

// The value to store for a hidden set ("" for the empty set).
std::string store(const std::set<TargetKind>& kinds);

// The kinds to offer, in declaration order. "showInDevelopment" is read from `defaults` at
// every call.
std::vector<TargetKind> menuKinds(const KeyValueStore& defaults,
                                  const std::optional<std::string>& hiddenValue, TargetKind current,
                                  bool isPad, bool canPress, bool isShiftLayer);

}  // namespace TargetVisibility

}  // namespace veldrin
