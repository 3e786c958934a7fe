#pragma once

#include <string>

namespace veldrin {

// The dot of a connection section's "Status" row: green while connected, orange while
// connected but incomplete, otherwise the secondary colour at half opacity.
enum class StatusDot { green, orange, off };

// A "Status" row: its dot and the state in words.
struct SettingsStatus {
    StatusDot dot = StatusDot::off;
    std::string text;

    bool operator==(const SettingsStatus&) const = default;
};

}  // namespace veldrin
