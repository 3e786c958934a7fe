#include "VeldrinCore/Engine/EngineBanks.h"

#include <algorithm>
#include <array>

#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineActivity.h"
#include "VeldrinCore/Engine/EngineFeedback.h"
#include "VeldrinCore/Engine/EngineLayers.h"

namespace veldrin {

namespace {

// The dashboard offers the Twister's four banks.
constexpr int kDashboardBanks = 4;

}  // namespace

void EngineBanks::setShifted(bool on) {
    if (*isShifted_ == on) return;
    std::array<int, AppConfig::slotCount> oldIDs{};
    for (int slot = 0; slot < AppConfig::slotCount; ++slot) {
        oldIDs[static_cast<std::size_t>(slot)] = engine_.activeID(slot);
    }
    isShifted_ = on;
    for (int slot = 0; slot < AppConfig::slotCount; ++slot) {
        const int old = oldIDs[static_cast<std::size_t>(slot)];
        if (engine_.activeID(slot) != old) engine_.layers().layerChanged(slot, old);
    }
    showShiftControls();
    engine_.activityReporter().reportEvent(KnobActivity::Shift{on});
    if (*isMeterView_) {
        // The meters follow the sources of the layers now shown.
        engine_.feedback().stopMeterView();
        engine_.feedback().startMeterView();
    }
    engine_.driver().controlsChanged();
    engine_.feedback().updateScreenMeters();
    engine_.feedback().updatePanChannels();
}

void EngineBanks::toggleShift() {
    setShifted(!engine_.isShifted());
}

// Every Shift control's switch LED is lit exactly while Shift is latched.
void EngineBanks::showShiftControls() {
    const bool on = *isShifted_;
    for (const auto& mapping : engine_.config().mappings) {
        if (mapping.kind != TargetKind::shift) continue;
        engine_.layerFeedback().setIndicator(mapping.id % AppConfig::slotCount, on);
        engine_.feedback().sendIndicator(mapping);
    }
    engine_.feedback().showAppControls();
}

void EngineBanks::setMeterView(bool on) {
    if (*isMeterView_ == on) return;
    isMeterView_ = on;
    if (on) {
        engine_.feedback().startMeterView();
    } else {
        engine_.feedback().stopMeterView();
    }
    // The app controls are lit first, so whoever follows the activity sees them in step.
    engine_.feedback().showAppControls();
    engine_.activityReporter().reportEvent(KnobActivity::MeterView{on});
}

void EngineBanks::toggleMeterView() {
    setMeterView(!*isMeterView_);
}

int EngineBanks::bankCount() const {
    return engine_.layout().bankCount;
}

void EngineBanks::goToBank(int bank) {
    if (bank < 0 || bank >= bankCount()) return;
    if (*twisterBank_ == bank) return;
    sendBank(bank);
}

void EngineBanks::selectTwisterBank(int bank) {
    if (!engine_.config().syncBankToTwister || !engine_.isConnected()) return;
    // Only banks the controller has: a layout of fewer banks must not be sent a fourth.
    if (bank < 0 || bank >= std::min(kDashboardBanks, bankCount())) return;
    if (*twisterBank_ == bank) return;
    sendBank(bank);
}

void EngineBanks::sendBank(int bank) {
    if (engine_.isConnected()) engine_.driver().selectBank(bank);
    bankChanged(bank);
}

void EngineBanks::stepBank(int fromBank, int delta) {
    const int count = bankCount();
    if (count <= 0) return;  // nothing to step through
    const int next = ((fromBank + delta) % count + count) % count;
    goToBank(next);
}

void EngineBanks::goToBankClamped(int bank) {
    const int count = bankCount();
    if (count <= 0) return;
    goToBank(std::clamp(bank, 0, count - 1));
}

void EngineBanks::bankChanged(int bank) {
    const auto previous = *twisterBank_;
    twisterBank_ = bank;
    if (previous && *previous != bank) {
        engine_.activityReporter().reportEvent(
            KnobActivity::Bank{bank, engine_.config().bankName(bank)});
    }
    auto& feedback = engine_.feedback();
    feedback.showAppControls();
    feedback.updateScreenMeters();
    feedback.updatePanChannels();
    feedback.updateLiveBox();
    if (engine_.isLEDTestEnabled()) return;  // the LED test owns the rings

    // The controller shows only the shown bank: bring its rings and LEDs up to date.
    auto& driver = engine_.driver();
    auto& layers = engine_.layers();
    for (const auto& mapping : layers.activeMappings()) {
        const int id = static_cast<int>(mapping.id);
        if (AppConfig::bankOfSlot(id) != bank) continue;
        if (mapping.kind != TargetKind::none && !mapping.isLocked &&
            engine_.layerFeedback().isValueKnown(id)) {
            driver.ring(mapping, engine_.layerFeedback().value(id), true);
        }
        feedback.sendIndicator(mapping);
        if ((mapping.isWheel() && !mapping.isLocked) || engine_.layerFeedback().isDimmed(id)) {
            layers.applyRingBrightness(mapping);
        }
    }
}

}  // namespace veldrin
