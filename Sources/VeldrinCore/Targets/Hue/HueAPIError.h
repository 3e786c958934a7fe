#pragma once

#include <string>

namespace veldrin {

// Why a Hue request failed: a sentence shown to the user as it stands, and whether the
// bridge refused the application key (its error type 1), which calls for pairing again.
struct HueAPIError {
    std::string message;
    bool isUnauthorized = false;

    bool operator==(const HueAPIError&) const = default;
};

}  // namespace veldrin
