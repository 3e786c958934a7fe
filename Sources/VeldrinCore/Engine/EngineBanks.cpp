#include "VeldrinCore/Engine/EngineBanks.h"

#include <algorithm>
#include <array>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Engine/EngineActivity.h"
#include "VeldrinCore/Engine/EngineFeedback.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/EngineMeters.h"
#include "VeldrinCore/Engine/EnginePans.h"
#include "VeldrinCore/Engine/EngineTurns.h"
#include "VeldrinCore/Engine/LayerFeedback.h"

namespace veldrin {

namespace {

// The dashboard offers the Twister's four banks.
constexpr int kDashboardBanks = 4;

}  // namespace

bool EngineBanks::isShifted() const {
    return uses_.layers.isShifted();
}

const Published<bool>& EngineBanks::shifted() const {
    return uses_.layers.shifted();
}

void EngineBanks::setShifted(bool on) {
    if (isShifted() == on) return;
    std::array<int, AppConfig::slotCount> oldIDs{};
    for (int slot = 0; slot < AppConfig::slotCount; ++slot) {
        oldIDs[static_cast<std::size_t>(slot)] = uses_.layers.activeID(slot);
    }
    uses_.layers.setShifted(on);
    for (int slot = 0; slot < AppConfig::slotCount; ++slot) {
        const int old = oldIDs[static_cast<std::size_t>(slot)];
        if (uses_.layers.activeID(slot) != old) uses_.turns.layerChanged(slot, old);
    }
    showShiftControls();
    uses_.activity.reportEvent(KnobActivity::Shift{on});
    if (*isMeterView_) {
        // The meters follow the sources of the layers now shown.
        uses_.meters.stopMeterView();
        uses_.meters.startMeterView();
    }
    uses_.driver.controlsChanged();
    uses_.meters.updateScreenMeters();
    uses_.pans.updatePanChannels();
}

void EngineBanks::toggleShift() {
    setShifted(!uses_.layers.isShifted());
}

// Every Shift control's switch LED is lit exactly while Shift is latched.
void EngineBanks::showShiftControls() {
    const bool on = isShifted();
    for (const auto& mapping : uses_.configSource.config().mappings) {
        if (mapping.kind != TargetKind::shift) continue;
        uses_.layerFeedback.setIndicator(mapping.id % AppConfig::slotCount, on);
        uses_.feedback.sendIndicator(mapping);
    }
    uses_.feedback.showAppControls();
}

void EngineBanks::setMeterView(bool on) {
    if (*isMeterView_ == on) return;
    isMeterView_ = on;
    if (on) {
        uses_.meters.startMeterView();
    } else {
        uses_.meters.stopMeterView();
    }
    // The app controls are lit first, so whoever follows the activity sees them in step.
    uses_.feedback.showAppControls();
    uses_.activity.reportEvent(KnobActivity::MeterView{on});
}

void EngineBanks::toggleMeterView() {
    setMeterView(!*isMeterView_);
}

int EngineBanks::bankCount() const {
    return uses_.driver.layout().bankCount;
}

void EngineBanks::goToBank(int bank) {
    if (bank < 0 || bank >= bankCount()) return;
    if (*twisterBank_ == bank) return;
    sendBank(bank);
}

void EngineBanks::selectTwisterBank(int bank) {
    if (!uses_.configSource.config().syncBankToTwister || !uses_.connection->isConnected()) return;
    // Only banks the controller has: a layout of fewer banks must not be sent a fourth.
    if (bank < 0 || bank >= std::min(kDashboardBanks, bankCount())) return;
    if (*twisterBank_ == bank) return;
    sendBank(bank);
}

void EngineBanks::sendBank(int bank) {
    if (uses_.connection->isConnected()) uses_.driver.selectBank(bank);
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
        uses_.activity.reportEvent(
            KnobActivity::Bank{bank, uses_.configSource.config().bankName(bank)});
    }
    auto& feedback = uses_.feedback;
    feedback.showAppControls();
    uses_.meters.updateScreenMeters();
    uses_.pans.updatePanChannels();
    uses_.meters.updateLiveBox();
    if (*uses_.ledTestEnabled) return;  // the LED test owns the rings

    // The controller shows only the shown bank: bring its rings and LEDs up to date.
    auto& driver = uses_.driver;
    auto& layers = uses_.layers;
    for (const auto& mapping : layers.activeMappings()) {
        const int id = static_cast<int>(mapping.id);
        if (AppConfig::bankOfSlot(id) != bank) continue;
        if (mapping.kind != TargetKind::none && !mapping.isLocked &&
            uses_.layerFeedback.isValueKnown(id)) {
            driver.ring(mapping, uses_.layerFeedback.value(id), true);
        }
        feedback.sendIndicator(mapping);
        if ((mapping.isWheel() && !mapping.isLocked) || uses_.layerFeedback.isDimmed(id)) {
            layers.applyRingBrightness(mapping);
        }
    }
}

}  // namespace veldrin
