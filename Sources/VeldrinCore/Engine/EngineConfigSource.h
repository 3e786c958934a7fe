#pragma once

#include <utility>

#include "VeldrinCore/Model/AppConfig.h"

namespace veldrin {

// Where an engine part reads the current configuration and assigns a new one. Every assignment
// runs the engine's change handling (undo, corrections, layers, feedback, saving, targets).
class EngineConfigSource {
  public:
    virtual ~EngineConfigSource() = default;

    virtual const AppConfig& config() const = 0;
    virtual void setConfig(AppConfig config) = 0;

    // Assigns a copy of the current configuration changed by `edit`.
    template <typename Edit>
    void modifyConfig(Edit&& edit) {
        AppConfig copy = config();
        std::forward<Edit>(edit)(copy);
        setConfig(std::move(copy));
    }

  protected:
    EngineConfigSource() = default;
    EngineConfigSource(const EngineConfigSource&) = default;
    EngineConfigSource& operator=(const EngineConfigSource&) = default;
};

}  // namespace veldrin
