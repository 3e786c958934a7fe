#include "Veldrin/PlatformServices.h"

#include "Platform/JsonFileStore.h"
#include "Platform/StderrLogSink.h"

namespace veldrin {

PlatformServices::PlatformServices()
    : scheduler_(std::make_shared<QtScheduler>()),
      defaults_(JsonFileStore::openDefaults()),
      stderrSink_(std::make_shared<StderrLogSink>()),
      logRing_(std::make_shared<LogRing>()) {
    Log::setClock(scheduler_);
    Log::addSink(stderrSink_);
    Log::addSink(logRing_);
}

PlatformServices::~PlatformServices() {
    Log::removeSink(logRing_);
    Log::removeSink(stderrSink_);
    Log::setClock(nullptr);
}

}  // namespace veldrin
