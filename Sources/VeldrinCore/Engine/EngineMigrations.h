#pragma once

#include <utility>

#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Model/AppConfig.h"

namespace veldrin {

class EngineConfigChanges;
class KeyValueStore;

// One-way rewrites of configurations stored by earlier versions, run while an engine that
// drives hardware is constructed.
class EngineMigrations {
  public:
    struct Uses {
        EngineConfigSource& configSource;
        EngineConfigChanges& configChanges;
        KeyValueStore& defaults;
    };

    explicit EngineMigrations(Uses uses) : uses_(std::move(uses)) {}

    static constexpr const char* kPushModeDefaultIsHoldKey = "VeldrinCore.pushModeDefaultIsHold";

    void migratePushModeDefault();
    void migrateSecondControls();

  private:
    void assignAndSave(AppConfig copy);

    Uses uses_;
};

}  // namespace veldrin
