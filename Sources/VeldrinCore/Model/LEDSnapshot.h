#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/JsonFwd.h"
#include "VeldrinCore/Foundation/Uuid.h"

namespace veldrin {

// A scene: the ring values and switch states of one controller's main layer, for the banks it
// covers, saved so that they can be put back (and, when `recallsTargets`, driven into the
// targets again).
struct LEDSnapshot {
    Uuid id;
    std::string name;
    std::map<int, std::uint8_t> rings;            // slot → ring value 0–127
    std::map<int, bool> switchStates;             // slot → switch state, for slots that show one
    std::optional<std::set<std::int64_t>> banks;  // absent: every bank
    bool recallsTargets = false;
    double takenAt = 0;  // seconds since 2001-01-01 00:00:00 UTC

    // Whether the scene holds slot `slot`: always without `banks`, never with an empty set,
    // else when the slot's bank is listed.
    bool covers(int slot) const;

    friend bool operator==(const LEDSnapshot&, const LEDSnapshot&) = default;

    // What a stored scene without an id or a date gets.
    struct ReadDefaults {
        std::function<Uuid()> newID;
        double now = 0;  // seconds since 2001-01-01
    };

    // Strict for present members: a member of the wrong type, a slot name that is not a
    // decimal integer or a ring value that is not a whole number fails the scene. Ring values
    // outside 0–127 (hand-edited data) are clamped into it. Missing or null members take
    // their defaults: a new id, "Scene", nothing captured, every bank, no target recall and
    // the time of reading.
    static LEDSnapshot fromJson(const Json& json, const std::string& path,
                                const ReadDefaults& defaults);
    // A JSON array of scenes; one unreadable scene fails the whole list.
    static std::vector<LEDSnapshot> listFromJson(const Json& json, const ReadDefaults& defaults);
};

// The single snapshot an earlier version kept, read once to turn it into a scene.
struct LegacySnapshot {
    std::map<int, std::uint8_t> rings;
    double takenAt = 0;  // seconds since 2001-01-01
};

// Every member written: "id" (upper-case UUID text), "name", "rings" and "switchStates" (objects
// keyed by decimal slot numbers), "recallsTargets", "takenAt"; "banks" only when present.
template <>
struct JsonCoding<LEDSnapshot> {
    static Json encode(const LEDSnapshot& snapshot);
};

// Both "rings" and "takenAt" are required.
template <>
struct JsonCoding<LegacySnapshot> {
    static LegacySnapshot decode(const Json& json, const std::string& path);
};

}  // namespace veldrin
