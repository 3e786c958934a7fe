#include "VeldrinCore/Drivers/PressProfile.h"

namespace veldrin {

namespace {

constexpr const char* kLongPressHelp =
    "Hold the switch for half a second. A long press replaces the usual press action "
    "(releasing afterwards does nothing).";
constexpr const char* kDoublePressHelp =
    "Two presses in quick succession. With this set, a single press acts a moment later, once "
    "it's clear no second press is coming.";

PressProfile pressableProfile(bool pushAndTurn) {
    return PressProfile{"Press",          "",          "Long press", kLongPressHelp, "Double press",
                        kDoublePressHelp, pushAndTurn, true};
}

}  // namespace

const PressProfile& PressProfile::standard() {
    static const PressProfile profile = pressableProfile(true);
    return profile;
}

const PressProfile& PressProfile::buttons() {
    static const PressProfile profile = pressableProfile(false);
    return profile;
}

const PressProfile& PressProfile::none() {
    static const PressProfile profile{};
    return profile;
}

}  // namespace veldrin
