#pragma once

#include "VeldrinCore/Model/AppConfig.h"

namespace veldrin {

class ControlEngine;

// One-way rewrites of configurations stored by earlier versions, run while an engine that
// drives hardware is constructed.
class EngineMigrations {
  public:
    explicit EngineMigrations(ControlEngine& engine) : engine_(engine) {}

    static constexpr const char* kPushModeDefaultIsHoldKey = "VeldrinCore.pushModeDefaultIsHold";

    void migratePushModeDefault();
    void migrateSecondControls();

  private:
    void assignAndSave(AppConfig copy);

    ControlEngine& engine_;
};

}  // namespace veldrin
