#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "Support/EngineFixture.h"
#include "Support/RecordingTarget.h"
#include "Veldrin/UI/Models/Common/LabelSources.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "VeldrinCore/Drivers/ControllerEvent.h"
#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"

namespace veldrin::test {

// An engine on fakes whose targets report back as real ones would, with the inspector of any
// layer id over it. Edits go through the models' writes; reports through the targets.
struct InspectorFixture {
    EngineFixture f;
    ControlEngine* engine = nullptr;
    LabelSources labels;

    explicit InspectorFixture(const AppConfig& config = {},
                              ControllerLayout layout = ControllerLayout::twister()) {
        f.targets.make = [](const EncoderMapping&) {
            return std::make_shared<RecordingReportingTarget>();
        };
        engine = &f.make(config, true, std::move(layout));
        settle();
    }

    KnobInspector at(std::int64_t id, std::optional<int> attention = std::nullopt) const {
        return KnobInspector(*engine, id, attention);
    }

    // Assigns `kind` to layer `id` and lets the engine build its target.
    void assign(int id, TargetKind kind) {
        f.assign(id, kind);
        settle();
    }

    // The target built last for layer `id`.
    std::shared_ptr<RecordingReportingTarget> target(int id) const {
        return f.targets.last<RecordingReportingTarget>(id);
    }

    // Past the target rebuild after the last change.
    void settle() { f.scheduler.advance(1.0); }

    EncoderMapping mapping(std::int64_t id) const { return engine->config().mapping(id); }

    // The Twister reports its settings, with a record for knob `slot` only.
    void readTwisterKnob(int slot, int encoder, int push,
                         std::optional<RingStyle> ring = std::nullopt, int switchAction = 0) {
        TwisterSettings settings;
        settings.knobs.resize(TwisterSettings::knobCount);
        settings.knobs[static_cast<std::size_t>(slot)] =
            TwisterSettings::Knob{.hasDetent = false,
                                  .sensitivity = 1,
                                  .switchAction = TwisterSettings::SwitchAction(switchAction),
                                  .switchChannel = 2,
                                  .switchNumber = push,
                                  .encoderChannel = 1,
                                  .encoderNumber = encoder,
                                  .encoderType = TwisterSettings::EncoderType(1),
                                  .activeColor = 0,
                                  .inactiveColor = 0,
                                  .detentColor = 0,
                                  .ringStyle = ring,
                                  .isSuperKnob = false,
                                  .shiftChannel = std::nullopt};
        f.driver->send(ControllerEvent::SettingsRead{
            std::make_shared<const TwisterSettings>(std::move(settings)),
            TwisterSettings::knobCount - 1});
    }
};

// A configuration whose layer ids take the given changes.
template <typename Edit>
AppConfig configWith(std::int64_t id, Edit&& edit) {
    AppConfig config;
    EncoderMapping mapping = config.mapping(id);
    edit(mapping);
    config.setMapping(mapping);
    return config;
}

}  // namespace veldrin::test
