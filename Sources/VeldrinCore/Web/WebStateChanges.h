#pragma once

#include <nlohmann/json.hpp>

namespace veldrin {

// What a page is told of a controller's shown bank once it has had the whole state: only what
// changed, so that a moving fader costs one control's new value, not the bank.
struct WebStateChanges {
    // Whether the page must get `now` whole: it has none yet, or `now` shows another controller,
    // another bank or another number of controls than `sent`.
    static bool needsWholeState(const nlohmann::json& sent, const nlohmann::json& now);
    // The fields of `now` that differ from `sent` (both states of the same bank); "controls"
    // lists, for each control that changed, its "slot" and its changed fields. An empty object
    // when nothing changed.
    static nlohmann::json changes(const nlohmann::json& sent, const nlohmann::json& now);
};

}  // namespace veldrin
