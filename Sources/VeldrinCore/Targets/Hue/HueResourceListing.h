#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "VeldrinCore/Targets/Hue/HueAPI.h"
#include "VeldrinCore/Targets/Hue/HueResource.h"

namespace veldrin {

// The paired bridge's lights, rooms and zones, and the fingerprint of the certificate
// accepted while reading them (absent when none was).
struct HueResourceListing {
    std::vector<HueResource> resources;
    std::optional<std::string> certFingerprint;

    // The resources of a bridge's replies to "lights" and "groups": the all-lights entry,
    // rooms and zones with their lights' capabilities united, and the named lights, in name
    // order. A failed groups reply is the error reported, then a failed lights reply; a
    // reply of an unexpected shape adds nothing of its sort.
    static std::variant<std::vector<HueResource>, HueAPIError> fromReplies(const HueReply& lights,
                                                                           const HueReply& groups);

    bool operator==(const HueResourceListing&) const = default;
};

using HueListingResult = std::variant<HueResourceListing, HueAPIError>;

}  // namespace veldrin
