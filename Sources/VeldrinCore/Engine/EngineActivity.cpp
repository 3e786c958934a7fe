#include "VeldrinCore/Engine/EngineActivity.h"

#include <utility>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Engine/EngineLog.h"

namespace veldrin {

EngineActivity::EngineActivity(Uses uses)
    : uses_(std::move(uses)), log_(kEngineLogSubsystem, "activity") {}

void EngineActivity::reportActivity(int id, KnobActivity::Kind kind, std::optional<bool> switchOn,
                                    std::optional<std::string> gestureText,
                                    std::optional<double> gestureLevel) {
    const EncoderMapping mapping = uses_.configSource.config().mapping(id);
    // A turn of an unlocked control that drives nothing is not an activity.
    if (kind == KnobActivity::Kind::turn && !gestureText && mapping.turnsNothing() &&
        !mapping.isLocked) {
        return;
    }
    if (log_.isEnabled()) {
        log_.info("{}", publicText(activityLogLine(uses_.driver.layout(), id, kind, mapping.kind)));
    }
    KnobActivity activity;
    activity.slot = id;
    activity.kind = kind;
    activity.switchOn = switchOn;
    activity.gestureText = std::move(gestureText);
    activity.gestureLevel = gestureLevel;
    publish(std::move(activity));
}

void EngineActivity::reportEvent(KnobActivity::Event event) {
    KnobActivity activity;
    activity.slot = 16 * uses_.shownBank();
    activity.kind = KnobActivity::Kind::push;
    activity.event = std::move(event);
    publish(std::move(activity));
}

void EngineActivity::publish(KnobActivity activity) {
    activity.serial = static_cast<int>(++serial_);
    activity_ = std::move(activity);
    uses_.activityChanges.notify(activity_);
}

}  // namespace veldrin
