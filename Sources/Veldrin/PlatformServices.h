#pragma once

#include <memory>

#include "Platform/QtScheduler.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/LogRing.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

// The platform services the app hands to the core: time, user defaults and the log.
class PlatformServices {
  public:
    PlatformServices();
    ~PlatformServices();

    Scheduler& scheduler() { return *scheduler_; }
    const Clock& clock() const { return *scheduler_; }
    KeyValueStore& defaults() { return *defaults_; }
    const LogRing& logRing() const { return *logRing_; }
    const Logger& logger() const { return logger_; }

  private:
    std::shared_ptr<QtScheduler> scheduler_;
    std::shared_ptr<KeyValueStore> defaults_;
    std::shared_ptr<LogSink> stderrSink_;
    std::shared_ptr<LogRing> logRing_;
    Logger logger_{"Veldrin", "app"};
};

}  // namespace veldrin
