#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Engine/KnobActivity.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class ControllerDriver;

// Publishes one activity report per visible action of a control and per bank, Shift or
// meter-view change, numbered from 1.
class EngineActivity {
  public:
    // What the activity reports read and where they go.
    struct Uses {
        EngineConfigSource& configSource;
        const ControllerDriver& driver;
        Signal<const std::optional<KnobActivity>&>& activityChanges;
        // The bank the controller shows; engine-wide events are reported on its first control.
        std::function<int()> shownBank;
    };

    explicit EngineActivity(Uses uses);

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

    Uses uses_;
    Logger log_;
    std::optional<KnobActivity> activity_;
    std::int64_t serial_ = 0;
};

}  // namespace veldrin
