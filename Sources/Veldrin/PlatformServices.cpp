#include "Veldrin/PlatformServices.h"

#include "Platform/KeyFileStore.h"
#include "Platform/StderrLogSink.h"

namespace veldrin {

PlatformServices::PlatformServices()
    : scheduler_(std::make_shared<QtScheduler>()),
      stderrSink_(std::make_shared<StderrLogSink>()),
      logRing_(std::make_shared<LogRing>()) {
    Log::setClock(scheduler_);
    Log::addSink(stderrSink_);
    Log::addSink(logRing_);
    // Opened once the log is there: what the opening finds (defaults moved from an earlier
    // version, unfinished changes taken, unreadable files set aside) is logged.
    defaults_ = KeyFileStore::openDefaults();
}

PlatformServices::~PlatformServices() {
    // Quitting waits until every change of the defaults is on the disk.
    defaults_->finishWrites();
    Log::removeSink(logRing_);
    Log::removeSink(stderrSink_);
    Log::setClock(nullptr);
}

}  // namespace veldrin
