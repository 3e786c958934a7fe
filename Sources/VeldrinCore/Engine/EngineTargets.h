#pragma once

#include <memory>
#include <optional>
#include <string>

#include "VeldrinCore/Engine/ControlTarget.h"
#include "VeldrinCore/Model/EncoderMapping.h"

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

  private:
    void keepLayer(int id, const EncoderMapping& mapping, const EncoderMapping& old);
    void replaceLayer(int id, const EncoderMapping& mapping);
    void installCallbacks(int id, const std::shared_ptr<ControlTarget>& target);

    ControlEngine& engine_;
};

}  // namespace veldrin
