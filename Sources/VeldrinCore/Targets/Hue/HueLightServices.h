#pragma once

#include <map>
#include <memory>
#include <string>

#include "VeldrinCore/Model/NetworkSettings.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/HttpClient.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Targets/Hue/HueBridgeQueue.h"
#include "VeldrinCore/Targets/Hue/HueEventStream.h"

namespace veldrin {

// What the Hue light targets of the whole app share: one request queue and one event stream
// per bridge, and the transport and time they run on. A bridge is its host, application key,
// pinned certificate and bridge id together, since the trust of its connections depends on
// all of them: settings that differ in any get their own queue and stream, so a pin learned
// later is never bypassed by a connection made before it. Entries live as long as this object.
class HueLightServices {
  public:
    HueLightServices(HttpClient& http, Scheduler& scheduler, const Clock& clock)
        : http_(http), scheduler_(scheduler), clock_(clock) {}
    HueLightServices(const HueLightServices&) = delete;
    HueLightServices& operator=(const HueLightServices&) = delete;

    std::shared_ptr<HueBridgeQueue> queue(const NetworkSettings& settings);
    std::shared_ptr<HueEventStream> eventStream(const NetworkSettings& settings);

    Scheduler& scheduler() { return scheduler_; }
    const Clock& clock() const { return clock_; }

  private:
    static std::string bridgeKey(const NetworkSettings& settings);

    HttpClient& http_;
    Scheduler& scheduler_;
    const Clock& clock_;
    std::map<std::string, std::shared_ptr<HueBridgeQueue>> queues_;
    std::map<std::string, std::shared_ptr<HueEventStream>> streams_;
};

}  // namespace veldrin
