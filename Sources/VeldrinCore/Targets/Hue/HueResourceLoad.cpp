#include "VeldrinCore/Targets/Hue/HueResourceLoad.h"

namespace veldrin {
namespace {

std::string lowerCasedSetting(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

HueResourceLoad::HueResourceLoad(HttpClient& http, const NetworkSettings& settings,
                                 Completion completion)
    : http_(http),
      settings_(settings),
      completion_(std::move(completion)),
      observer_(std::make_shared<HueTrust::FingerprintObserver>()) {
    lightsRequest_ = HueAPI::request(
        http_, "GET", "lights", std::nullopt, settings_.hueBridgeHost, settings_.hueAppKey,
        HueTrust::evaluator(settings_.hueBridgeHost, trustInputs(settings_), observer_),
        [this](const HueReply& lights) { readGroups(lights); });
}

HueTrust::Inputs HueResourceLoad::trustInputs(const NetworkSettings& settings) {
    return HueTrust::Inputs{lowerCasedSetting(settings.hueCertFingerprint),
                            lowerCasedSetting(settings.hueBridgeID), false};
}

void HueResourceLoad::readGroups(HueReply lights) {
    groupsRequest_ = HueAPI::request(
        http_, "GET", "groups", std::nullopt, settings_.hueBridgeHost, settings_.hueAppKey,
        HueTrust::evaluator(settings_.hueBridgeHost, trustInputs(settings_), observer_),
        [this, lights = std::move(lights)](const HueReply& groups) {
            auto listed = HueResourceListing::fromReplies(lights, groups);
            // The owner may drop this load from its completion; run a copy.
            const auto completion = completion_;
            if (auto* error = std::get_if<HueAPIError>(&listed)) {
                completion(*error);
            } else {
                completion(HueResourceListing{std::move(std::get<std::vector<HueResource>>(listed)),
                                              observer_->value()});
            }
        });
}

}  // namespace veldrin
