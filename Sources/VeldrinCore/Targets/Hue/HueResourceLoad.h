#pragma once

#include <functional>
#include <memory>

#include "VeldrinCore/Model/NetworkSettings.h"
#include "VeldrinCore/Platform/HttpClient.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Targets/Hue/HueResourceListing.h"
#include "VeldrinCore/Targets/Hue/HueTrust.h"

namespace veldrin {

// One read of the paired bridge's resources: "lights", then "groups", one after the other,
// each under the bridge's pin (or, before one is pinned, its id). Destroying it abandons the
// reads and its completion never runs.
class HueResourceLoad {
  public:
    using Completion = std::function<void(const HueListingResult&)>;

    HueResourceLoad(HttpClient& http, const NetworkSettings& settings, Completion completion);
    HueResourceLoad(const HueResourceLoad&) = delete;
    HueResourceLoad& operator=(const HueResourceLoad&) = delete;

    // The trust of connections to the paired bridge: its pin, else its id; never any
    // certificate, since every request carries the application key.
    static HueTrust::Inputs trustInputs(const NetworkSettings& settings);

  private:
    void readGroups(HueReply lights);

    HttpClient& http_;
    NetworkSettings settings_;
    Completion completion_;
    std::shared_ptr<HueTrust::FingerprintObserver> observer_;
    Task lightsRequest_;
    Task groupsRequest_;
};

}  // namespace veldrin
