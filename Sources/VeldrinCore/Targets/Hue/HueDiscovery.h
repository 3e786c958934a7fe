#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/HttpClient.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/ServiceBrowser.h"
#include "VeldrinCore/Targets/Hue/HueBridgeInfo.h"

namespace veldrin {

// One search for Hue bridges: DNS-SD ("_hue._tcp") for a few seconds and the vendor's cloud
// list side by side, then every candidate address asked for its public configuration at
// once. It never fails: a source that doesn't work adds nothing. Destroying it abandons the
// search and its completion never runs.
class HueDiscovery {
  public:
    static constexpr const char* kServiceType = "_hue._tcp";
    static constexpr double kBrowseWindow = 3.0;
    static constexpr double kCloudTimeout = 4.0;
    static constexpr const char* kDefaultCloudURL = "https://discovery.meethue.com/";

    struct Dependencies {
        HttpClient& http;
        ServiceBrowser& browser;
        Scheduler& scheduler;
        std::string cloudURL = kDefaultCloudURL;
    };
    using Completion = std::function<void(std::vector<HueBridgeInfo>)>;

    HueDiscovery(Dependencies dependencies, Completion completion);
    HueDiscovery(const HueDiscovery&) = delete;
    HueDiscovery& operator=(const HueDiscovery&) = delete;

    // The addresses of the cloud list: every element must hold text "internalipaddress",
    // or the list gives none; only a 200 reply counts.
    static std::vector<std::string> readCloudHosts(const HttpResult& result);
    // Where a resolved service answers: its IPv4 address, or its host name when it has no
    // address; none for a service reachable only over IPv6.
    static std::optional<std::string> hostOf(const ServiceInstance& service);

  private:
    void endBrowsing();
    void sourcesEnded();
    void verify(const std::vector<std::string>& candidates);
    void verified(const std::optional<HueBridgeInfo>& bridge);

    Dependencies dependencies_;
    Completion completion_;
    std::unique_ptr<ServiceBrowse> browse_;
    std::vector<Connection> browseConnections_;
    // The services present now, by instance name, type and domain.
    std::map<std::string, ServiceInstance> services_;
    Task browseWindow_;
    Task cloudRequest_;
    bool browsing_ = true;
    bool askingCloud_ = true;
    std::vector<std::string> bonjourHosts_;
    std::vector<std::string> cloudHosts_;
    std::vector<Task> verifications_;
    std::size_t pendingVerifications_ = 0;
    std::vector<HueBridgeInfo> found_;
};

}  // namespace veldrin
