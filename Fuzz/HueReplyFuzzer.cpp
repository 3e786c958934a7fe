// A Hue bridge's replies. The input holds the "lights" and "groups" bodies, split at the first
// NUL byte. Judging never crashes; a listing is in name order, holds the all-lights entry once
// and gives no light member lights; a bridge's identity is only taken from a configuration
// whose id its certificate names. The first body is also read as the discovery service's list
// and as a pairing reply, and the start of the second as a stored resource id, whose path only
// ever names a light or a group by its digits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "FuzzCheck.h"
#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Targets/Hue/HueAPI.h"
#include "VeldrinCore/Targets/Hue/HueDiscovery.h"
#include "VeldrinCore/Targets/Hue/HuePairing.h"
#include "VeldrinCore/Targets/Hue/HueResourceListing.h"
#include "VeldrinCore/Targets/Hue/HueResourcePath.h"

using namespace veldrin;

namespace {

HttpResult response(std::string_view body, int status) {
    return HttpResponse{status, {}, std::string(body), std::nullopt};
}

void checkListing(const std::vector<HueResource>& resources) {
    FUZZ_CHECK(std::count(resources.begin(), resources.end(), HueResource::allLights()) == 1);
    for (const auto& resource : resources) {
        if (resource.kind == HueResource::Kind::light) FUZZ_CHECK(!resource.lightIDs.has_value());
    }
    FUZZ_CHECK(std::is_sorted(resources.begin(), resources.end(), [](const auto& a, const auto& b) {
        return text::localizedStandardCompare(a.name, b.name) < 0;
    }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t split = text.find('\0');
    const std::string_view lightsBody = text.substr(0, split);
    const std::string_view groupsBody =
        split == std::string_view::npos ? std::string_view() : text.substr(split + 1);

    const HueReply lights = HueAPI::readReply(response(lightsBody, 200));
    const HueReply groups = HueAPI::readReply(response(groupsBody, 200));
    for (const HueReply* reply : {&lights, &groups}) {
        if (const auto* error = std::get_if<HueAPIError>(reply)) {
            FUZZ_CHECK(!error->message.empty());
        } else {
            const Json& json = std::get<Json>(*reply);
            FUZZ_CHECK(json.is_object() || json.is_array());
        }
    }
    const auto listing = HueResourceListing::fromReplies(lights, groups);
    if (const auto* resources = std::get_if<std::vector<HueResource>>(&listing)) {
        checkListing(*resources);
    }

    HttpResponse config{200, {}, std::string(lightsBody), PeerCertificate{"00", "bridge1"}};
    if (const auto bridge = HueAPI::readBridgeConfig(config, "host")) {
        FUZZ_CHECK(bridge->id == "bridge1");
        FUZZ_CHECK(bridge->host == "host");
    }

    (void)HueDiscovery::readCloudHosts(response(lightsBody, 200));
    (void)HuePairing::readReply(response(lightsBody, 200));
    if (const auto path = HueResourcePath::parse(groupsBody.substr(0, 64))) {
        const std::string_view prefix = path->isGroup ? "groups/" : "lights/";
        FUZZ_CHECK(path->path.starts_with(prefix) && path->path.size() > prefix.size());
        FUZZ_CHECK(std::all_of(path->path.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                               path->path.end(), [](char c) { return c >= '0' && c <= '9'; }));
    }
    return 0;
}
