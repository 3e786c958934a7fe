#include "VeldrinCore/Engine/EngineMigrations.h"

#include <algorithm>

#include "VeldrinCore/Engine/EngineConfigChanges.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

namespace {

constexpr std::string_view kGainSuffix = "/GainTapered";

// The Shift layer of a gain control pushes the matching bypass.
std::string bypassFor(const std::string& gainPath) {
    std::string path = gainPath;
    for (auto at = path.find(kGainSuffix); at != std::string::npos;
         at = path.find(kGainSuffix, at + 7)) {
        path.replace(at, kGainSuffix.size(), "/Bypass");
    }
    return path;
}

}  // namespace

// Unassigned controls stored with the old default push mode (toggle) move to hold, once per
// user: the flag is not per controller.
void EngineMigrations::migratePushModeDefault() {
    auto& defaults = uses_.defaults;
    if (defaults.boolValue(kPushModeDefaultIsHoldKey).value_or(false)) return;
    defaults.setBool(kPushModeDefaultIsHoldKey, true);
    AppConfig copy = uses_.configSource.config();
    for (auto& mapping : copy.mappings) {
        if (mapping.kind == TargetKind::none && !mapping.isLocked &&
            mapping.pushMode == PushMode::ccToggle) {
            mapping.pushMode = PushMode::ccHold;
        }
    }
    assignAndSave(std::move(copy));
}

// A UA Console control's second turn control moves to the slot's Shift layer when that layer
// is free; either way the second control is removed from the main mapping.
void EngineMigrations::migrateSecondControls() {
    AppConfig copy = uses_.configSource.config();
    const auto slots = std::min(copy.mappings.size(), copy.shiftMappings.size());
    for (std::size_t slot = 0; slot < slots; ++slot) {
        auto& main = copy.mappings[slot];
        if (main.kind != TargetKind::uaConsole || main.uaAltTurn.empty()) continue;
        auto& shifted = copy.shiftMappings[slot];
        if (shifted.kind == TargetKind::none) {
            EncoderMapping second = main;
            second.id = static_cast<std::int64_t>(slot) + AppConfig::slotCount;
            second.uaTurn = main.uaAltTurn;
            second.uaPush =
                main.uaAltTurn.ends_with(kGainSuffix) ? bypassFor(main.uaAltTurn) : main.uaPush;
            second.name = "";
            second.icon = std::nullopt;
            second.pushTurn = PushTurnAction::none;
            second.longPress = GestureAction::none();
            second.doublePress = GestureAction::none();
            shifted = std::move(second);
        }
        main.uaAltTurn = "";
    }
    assignAndSave(std::move(copy));
}

void EngineMigrations::assignAndSave(AppConfig copy) {
    if (copy == uses_.configSource.config()) return;
    uses_.configSource.setConfig(std::move(copy));
    uses_.configChanges.save();
}

}  // namespace veldrin
