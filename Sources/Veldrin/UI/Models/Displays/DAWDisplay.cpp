#include "Veldrin/UI/Models/Displays/DAWDisplay.h"

#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Targets/Mackie/MackieControl.h"

namespace veldrin {

DAWDisplay::DAWDisplay(DeviceManager& devices, MackieControl& mackie, Scheduler& scheduler,
                       Presenter& presenter)
    : mackie_(mackie), scheduler_(scheduler), presenter_(presenter) {
    for (int unit = 0; unit < MackieControl::unitCount; ++unit) {
        connections_.push_back(
            mackie.surface(unit).displayLines.changed.connect([this](const auto&) { refresh(); }));
    }
    connections_.push_back(mackie.extenderCount().changed.connect([this](int) { refresh(); }));
    for (ControlEngine* engine : *devices.engines()) watch(*engine);
}

void DAWDisplay::watch(ControlEngine& engine) {
    connections_.push_back(
        engine.activityChanges.connect([this, &engine](const std::optional<KnobActivity>& report) {
            if (report) activity(engine, *report);
        }));
}

DAWDisplay::Lines DAWDisplay::lines() const {
    Lines lines;
    const int units = 1 + std::clamp(*mackie_.extenderCount(), 0, MackieControl::maxExtenders);
    for (int unit = 0; unit < units; ++unit) lines.push_back(*mackie_.surface(unit).displayLines);
    return lines;
}

// Only controls of the DAW kind bring the display up; bank, Shift and meter-view reports
// don't.
void DAWDisplay::activity(const ControlEngine& engine, const KnobActivity& report) {
    if (report.event || report.slot < 0 || report.slot >= 2 * AppConfig::slotCount) return;
    if (engine.config().mapping(report.slot).kind != TargetKind::daw) return;
    shown_ = true;
    presenter_.showLines(lines());
    hideTimer_ = scheduler_.after(kShownFor, [this] {
        shown_ = false;
        presenter_.hideLines();
    });
}

void DAWDisplay::refresh() {
    if (shown_) presenter_.showLines(lines());
}

}  // namespace veldrin
