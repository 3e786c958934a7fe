#pragma once

#include <memory>
#include <optional>
#include <string>

#include "VeldrinCore/Engine/ControlTarget.h"
#include "VeldrinCore/Engine/LayerArray.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Model/NetworkSettings.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class ControlEngine;

// Builds one target per layer from the configuration, keeps targets whose settings did not
// change, and wires their reports into the engine's feedback.
class EngineTargets {
  public:
    explicit EngineTargets(ControlEngine& engine) : engine_(engine) {}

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

    ControlEngine& engine_;
    LayerArray<std::shared_ptr<ControlTarget>> targets_;
    LayerArray<std::optional<EncoderMapping>> builtFrom_;
    NetworkSettings builtNetwork_;
    Task rebuildTask_;
};

}  // namespace veldrin
