#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VeldrinCore/Engine/KnobActivity.h"
#include "VeldrinCore/Foundation/Log.h"

namespace veldrin {

class ControlEngine;

// Publishes one activity report per visible action of a control and per bank, Shift or
// meter-view change, numbered from 1.
class EngineActivity {
  public:
    explicit EngineActivity(ControlEngine& engine);

    void reportActivity(int id, KnobActivity::Kind kind, std::optional<bool> switchOn = {},
                        std::optional<std::string> gestureText = {},
                        std::optional<double> gestureLevel = {});
    void reportEvent(KnobActivity::Event event);

    // The last report; none before the first.
    const std::optional<KnobActivity>& activity() const { return activity_; }
    // How many reports were made.
    std::int64_t serial() const { return serial_; }

  private:
    void publish(KnobActivity activity);

    ControlEngine& engine_;
    Logger log_;
    std::optional<KnobActivity> activity_;
    std::int64_t serial_ = 0;
};

}  // namespace veldrin
