#pragma once

#include <memory>

#include "VeldrinCore/Engine/ControlTarget.h"
#include "VeldrinCore/Engine/TargetFactory.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin::bench {

// A target that keeps the last level and can report a change from outside; unlike the
// tests' recording target it keeps no call log, whose texts would be counted as the road's.
class QuietTarget : public ControlTarget {
  public:
    void start() override {}
    void stop() override {}
    void encoderChanged(double level) override { lastLevel = level; }
    void pushChanged(bool) override {}
    void report(double level) const {
        if (onExternalChange) onExternalChange(level);
    }
    double lastLevel = 0;
};

// Makes quiet targets and keeps the one of `kSlot`, the knob the benchmarks turn.
class QuietFactory : public TargetFactory {
  public:
    std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping& mapping,
                                              const AppConfig&) override {
        auto target = std::make_shared<QuietTarget>();
        if (mapping.id == kSlot) knob = target;
        return target;
    }
    static constexpr int kSlot = 5;
    std::shared_ptr<QuietTarget> knob;
};

}  // namespace veldrin::bench
