#include "VeldrinCore/Engine/EngineActivity.h"

#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineBanks.h"

namespace veldrin {

EngineActivity::EngineActivity(ControlEngine& engine)
    : engine_(engine), log_(ControlEngine::kLogSubsystem, "activity") {}

void EngineActivity::reportActivity(int id, KnobActivity::Kind kind, std::optional<bool> switchOn,
                                    std::optional<std::string> gestureText,
                                    std::optional<double> gestureLevel) {
    const EncoderMapping mapping = engine_.config().mapping(id);
    // A turn of an unlocked control that drives nothing is not an activity.
    if (kind == KnobActivity::Kind::turn && !gestureText && mapping.turnsNothing() &&
        !mapping.isLocked) {
        return;
    }
    if (log_.isEnabled()) {
        log_.info("{}", publicText(activityLogLine(engine_.layout(), id, kind, mapping.kind)));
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
    activity.slot = 16 * engine_.banks().shownBank();
    activity.kind = KnobActivity::Kind::push;
    activity.event = std::move(event);
    publish(std::move(activity));
}

void EngineActivity::publish(KnobActivity activity) {
    activity.serial = static_cast<int>(++serial_);
    activity_ = std::move(activity);
    engine_.activityChanges.notify(activity_);
}

}  // namespace veldrin
