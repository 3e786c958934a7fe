#pragma once

#include "VeldrinCore/Engine/TargetFactory.h"

namespace veldrin {

class Clock;
class KeySender;
class Scheduler;
class ShortcutRunner;

// Builds the targets that act on this computer (shortcuts, shell commands and key presses)
// and hands every other kind to `others`.
class LocalTargetFactory : public TargetFactory {
  public:
    LocalTargetFactory(Scheduler& scheduler, const Clock& clock, ShortcutRunner& shortcuts,
                       KeySender& keys, TargetFactory& others)
        : scheduler_(scheduler),
          clock_(clock),
          shortcuts_(shortcuts),
          keys_(keys),
          others_(others) {}

    std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping& mapping,
                                              const AppConfig& config) override;

  private:
    Scheduler& scheduler_;
    const Clock& clock_;
    ShortcutRunner& shortcuts_;
    KeySender& keys_;
    TargetFactory& others_;
};

}  // namespace veldrin
