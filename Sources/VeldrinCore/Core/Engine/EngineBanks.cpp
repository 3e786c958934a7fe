#include "VeldrinCore/Core/Engine/EngineBanks.h"

#include <array>

#include "VeldrinCore/Core/ControlEngine.h"
#include "VeldrinCore/Core/Engine/EngineActivity.h"
#include "VeldrinCore/Core/Engine/EngineFeedback.h"
#include "VeldrinCore/Core/Engine/EngineLayers.h"

namespace veldrin {

void EngineBanks::setShifted(bool on) {
    auto& state = engine_.mutableState();
    if (*state.isShifted == on) return;
    std::array<int, AppConfig::slotCount> oldIDs{};
    for (int slot = 0; slot < AppConfig::slotCount; ++slot) {
        oldIDs[static_cast<std::size_t>(slot)] = engine_.activeID(slot);
    }
    state.isShifted = on;
    for (int slot = 0; slot < AppConfig::slotCount; ++slot) {
        const int old = oldIDs[static_cast<std::size_t>(slot)];
        if (engine_.activeID(slot) != old) engine_.layers().layerChanged(slot, old);
    }
    engine_.activityReporter().reportEvent(KnobActivity::Shift{on});
    engine_.feedback().showAppControls();
}

void EngineBanks::setMeterView(bool on) {
    auto& state = engine_.mutableState();
    if (*state.isMeterView == on) return;
    state.isMeterView = on;
    if (on) {
        engine_.feedback().startMeterView();
    } else {
        engine_.feedback().stopMeterView();
    }
    engine_.activityReporter().reportEvent(KnobActivity::MeterView{on});
    engine_.feedback().showAppControls();
}

void EngineBanks::bankChanged(int bank) {
    auto& state = engine_.mutableState();
    const auto previous = *state.twisterBank;
    if (previous == bank) return;
    state.twisterBank = bank;
    if (previous) {
        engine_.activityReporter().reportEvent(
            KnobActivity::Bank{bank, engine_.config().bankName(bank)});
    }
    engine_.feedback().showAppControls();
}

}  // namespace veldrin
