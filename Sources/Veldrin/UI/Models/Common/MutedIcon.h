#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

class IconAvailability;

// The struck-through ("muted") variant of a control's symbol, shown while a volume or mute
// control is muted, and the rule that decides when that is.
class MutedIcon {
  public:
    explicit MutedIcon(const IconAvailability& availability) : availability_(availability) {}

    // The slashed symbol the system has for `symbol`, tried in order: (for a speaker)
    // "speaker.slash.fill", then base + ".slash.fill", base + ".slash", symbol + ".slash",
    // base being the symbol without a trailing ".fill". Answers, absent ones included, are
    // kept for the life of this object.
    std::optional<std::string> slashedName(const std::string& symbol);

    // True only with the indicator present and on, for a system-volume control, or a UA
    // Console control whose press control (the last non-empty "/" part of `uaPush`) is
    // "Mute" or "Bypass".
    static bool isMuted(const EncoderMapping& mapping, std::optional<bool> indicator);

  private:
    const IconAvailability& availability_;
    std::map<std::string, std::optional<std::string>, std::less<>> slashedNames_;
};

}  // namespace veldrin
