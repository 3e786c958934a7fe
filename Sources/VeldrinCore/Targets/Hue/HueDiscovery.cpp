#include "VeldrinCore/Targets/Hue/HueDiscovery.h"

#include <algorithm>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Targets/Hue/HueAPI.h"
#include "VeldrinCore/Targets/Hue/HueNameOrder.h"

namespace veldrin {
namespace {

bool isIPv4(const std::string& text) {
    int parts = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t dot = std::min(text.find('.', start), text.size());
        const std::string_view part(text.data() + start, dot - start);
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(std::string(part)) > 255) {
            return false;
        }
        ++parts;
        start = dot + 1;
    }
    return parts == 4;
}

std::string serviceKey(const ServiceInstance& service) {
    return service.name + '\n' + service.type + '\n' + service.domain;
}

}  // namespace

HueDiscovery::HueDiscovery(Dependencies dependencies, Completion completion)
    : dependencies_(std::move(dependencies)), completion_(std::move(completion)) {
    browse_ = dependencies_.browser.browse(kServiceType);
    browseConnections_.push_back(browse_->found.connect(
        [this](const ServiceInstance& service) { services_[serviceKey(service)] = service; }));
    browseConnections_.push_back(browse_->lost.connect(
        [this](const ServiceInstance& service) { services_.erase(serviceKey(service)); }));
    // A failed browse ends the window on the next turn of the loop, not inside its own
    // signal, since ending it destroys the browse.
    browseConnections_.push_back(browse_->failed.connect([this](const TransportError&) {
        browseWindow_ = dependencies_.scheduler.after(0, [this] { endBrowsing(); });
    }));
    browseWindow_ = dependencies_.scheduler.after(kBrowseWindow, [this] { endBrowsing(); });

    HttpRequest cloud;
    cloud.url = dependencies_.cloudURL;
    cloud.timeoutSeconds = kCloudTimeout;
    cloudRequest_ = dependencies_.http.send(std::move(cloud), [this](const HttpResult& result) {
        cloudHosts_ = readCloudHosts(result);
        askingCloud_ = false;
        sourcesEnded();
    });
}

std::vector<std::string> HueDiscovery::readCloudHosts(const HttpResult& result) {
    const auto* response = std::get_if<HttpResponse>(&result);
    if (!response || response->status != 200) return {};
    const Json value = Json::parse(response->body, nullptr, false);
    if (!value.is_array()) return {};
    std::vector<std::string> hosts;
    for (const Json& entry : value) {
        if (!entry.is_object()) return {};
        auto address = entry.find("internalipaddress");
        if (address == entry.end() || !address->is_string()) return {};
        hosts.push_back(address->get<std::string>());
    }
    return hosts;
}

std::optional<std::string> HueDiscovery::hostOf(const ServiceInstance& service) {
    if (isIPv4(service.address)) return service.address;
    if (service.address.empty() && !service.host.empty()) return service.host;
    return std::nullopt;
}

void HueDiscovery::endBrowsing() {
    if (!browsing_) return;
    browsing_ = false;
    browseWindow_.cancel();
    for (const auto& [key, service] : services_) {
        if (auto host = hostOf(service)) bonjourHosts_.push_back(*host);
    }
    browseConnections_.clear();
    browse_.reset();
    sourcesEnded();
}

void HueDiscovery::sourcesEnded() {
    if (browsing_ || askingCloud_) return;
    std::vector<std::string> candidates;
    for (const auto* list : {&bonjourHosts_, &cloudHosts_}) {
        for (const auto& host : *list) {
            if (std::find(candidates.begin(), candidates.end(), host) == candidates.end()) {
                candidates.push_back(host);
            }
        }
    }
    verify(candidates);
}

void HueDiscovery::verify(const std::vector<std::string>& candidates) {
    if (candidates.empty()) {
        completion_({});
        return;
    }
    pendingVerifications_ = candidates.size();
    verifications_.reserve(candidates.size());
    for (const auto& host : candidates) {
        verifications_.push_back(HueAPI::bridgeInfo(
            dependencies_.http, host,
            [this](const std::optional<HueBridgeInfo>& bridge) { verified(bridge); }));
    }
}

void HueDiscovery::verified(const std::optional<HueBridgeInfo>& bridge) {
    // The first answer for a bridge wins; the same bridge under another address is dropped.
    if (bridge && std::none_of(found_.begin(), found_.end(),
                               [&](const HueBridgeInfo& b) { return b.id == bridge->id; })) {
        found_.push_back(*bridge);
    }
    if (--pendingVerifications_ > 0) return;
    auto bridges = found_;
    sortByHueName(bridges);
    completion_(std::move(bridges));
}

}  // namespace veldrin
