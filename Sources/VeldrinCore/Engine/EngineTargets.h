#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "VeldrinCore/Drivers/SecondValue.h"
#include "VeldrinCore/Engine/ControlTarget.h"
#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Engine/EngineLifetime.h"
#include "VeldrinCore/Engine/LayerArray.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Model/NetworkSettings.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class ControllerDriver;
class EngineLayers;
class LayerFeedback;
class Scheduler;
class TargetFactory;
class UIRefresh;

// Builds one target per layer from the configuration, keeps targets whose settings did not
// change, and wires their reports into the engine's feedback.
class EngineTargets {
  public:
    // What the targets are built from and where their reports go. The reports and the feedback
    // after a rebuild reach the parts above through the hooks the engine connects.
    struct Uses {
        EngineConfigSource& configSource;
        ControllerDriver& driver;
        LayerFeedback& layerFeedback;
        EngineLayers& layers;
        UIRefresh& uiRefresh;
        Signal<>& changed;
        const Published<bool>& ledTestEnabled;
        EngineLifetime lifetime;
        Scheduler& scheduler;
        TargetFactory& targetFactory;
        // A target's reports, by layer id.
        std::function<void(int, double)> valueChanged;
        std::function<void(int, bool)> indicatorChanged;
        std::function<void(int, std::optional<double>)> colorChanged;
        std::function<void(int, bool)> alertChanged;
        std::function<void(int, bool)> silencedChanged;
        std::function<void(int, std::optional<std::string>)> inactiveChanged;
        // The feedback that follows a rebuilt layer.
        std::function<void(const EncoderMapping&)> sendIndicator;
        std::function<void()> showAppControls;
        std::function<void()> updateBlinkTimer;
        std::function<std::optional<SecondValue>(int slot)> secondValue;
    };

    explicit EngineTargets(Uses uses) : uses_(std::move(uses)) {}

    std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping& mapping);
    void rebuildTargets();
    // Replaces any pending rebuild by one 0.4 s from now.
    void scheduleTargetRebuild();
    // A target's value text: stored, shown, and the hidden layer's second value refreshed.
    void valueTextDidChange(int id, std::optional<std::string> text);

    // The target built for layer id `id`; null for an unassigned layer or one without a target.
    const std::shared_ptr<ControlTarget>& target(std::int64_t id) const { return targets_[id]; }
    // The mapping and network settings the current targets were built from.
    const std::optional<EncoderMapping>& builtFrom(std::int64_t id) const { return builtFrom_[id]; }
    const NetworkSettings& builtNetwork() const { return builtNetwork_; }

  private:
    void keepLayer(int id, const EncoderMapping& mapping, const EncoderMapping& old);
    void replaceLayer(int id, const EncoderMapping& mapping);
    void installCallbacks(int id, const std::shared_ptr<ControlTarget>& target);

    Uses uses_;
    LayerArray<std::shared_ptr<ControlTarget>> targets_;
    LayerArray<std::optional<EncoderMapping>> builtFrom_;
    NetworkSettings builtNetwork_;
    Task rebuildTask_;
};

}  // namespace veldrin
