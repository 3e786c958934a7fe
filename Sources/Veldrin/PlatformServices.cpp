#include "Veldrin/PlatformServices.h"

#include "Platform/KeyFileStore.h"
#include "Platform/StderrLogSink.h"

namespace veldrin {

PlatformServices::PlatformServices()
    : scheduler_(std::make_shared<QtScheduler>()),
      defaults_(KeyFileStore::openDefaults()),
      stderrSink_(std::make_shared<StderrLogSink>()),
      logRing_(std::make_shared<LogRing>()) {
    Log::setClock(scheduler_);
    Log::addSink(stderrSink_);
    Log::addSink(logRing_);
}

PlatformServices::~PlatformServices() {
    // Quitting waits until every change of the defaults is on the disk.
    defaults_->finishWrites();
    Log::removeSink(logRing_);
    Log::removeSink(stderrSink_);
    Log::setClock(nullptr);
}

}  // namespace veldrin
