#include "VeldrinCore/Targets/Hue/HuePairing.h"

#include <memory>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Targets/Hue/HueAPI.h"
#include "VeldrinCore/Targets/Hue/HueTrust.h"

namespace veldrin {
namespace {

constexpr std::size_t kDeviceNameLength = 19;

// Letters (with their combining marks) and numerals in the Unicode sense.
bool isLetterOrNumeral(UChar32 c) {
    switch (u_charType(c)) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_NON_SPACING_MARK:
        case U_ENCLOSING_MARK:
        case U_COMBINING_SPACING_MARK:
        case U_DECIMAL_DIGIT_NUMBER:
        case U_LETTER_NUMBER:
        case U_OTHER_NUMBER:
            return true;
        default:
            return false;
    }
}

std::string lowerCasedIdentity(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::string HuePairing::deviceName(std::string_view computerName) {
    const std::string source = text::repairedUtf8(computerName);
    std::string kept;
    const auto length = static_cast<int32_t>(source.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(source.data(), i, length, c);
        if (c == 0x20 || isLetterOrNumeral(c)) kept.append(source, start, i - start);
    }
    // A name with nothing left of it still says what kind of device asks.
    if (kept.find_first_not_of(' ') == std::string::npos) return "computer";
    return text::prefix(kept, kDeviceNameLength);
}

Json HuePairing::body(std::string_view deviceName) {
    return Json{{"devicetype", "veldrin#" + std::string(deviceName)}};
}

HuePairing::Result HuePairing::readReply(const HttpResult& result) {
    if (const auto* error = std::get_if<TransportError>(&result)) return Failed{error->message};
    const auto& response = std::get<HttpResponse>(result);
    const Json value = Json::parse(response.body, nullptr, false);
    if (value.is_discarded()) return Failed{"The bridge's reply isn't valid JSON."};
    const bool isArrayOfObjects =
        value.is_array() &&
        std::all_of(value.begin(), value.end(), [](const Json& e) { return e.is_object(); });
    if (!isArrayOfObjects || value.empty()) return Failed{"Unexpected reply from the bridge"};

    const Json& first = value.front();
    if (auto success = first.find("success"); success != first.end() && success->is_object()) {
        auto username = success->find("username");
        if (username != success->end() && username->is_string()) {
            std::optional<std::string> fingerprint;
            if (response.certificate) {
                fingerprint = lowerCasedIdentity(response.certificate->sha256Fingerprint);
            }
            return Paired{username->get<std::string>(), std::move(fingerprint)};
        }
    }
    if (auto error = first.find("error"); error != first.end() && error->is_object()) {
        auto type = error->find("type");
        if (type != error->end() && type->is_number_integer() && type->get<std::int64_t>() == 101) {
            return LinkButtonNotPressed{};
        }
        auto description = error->find("description");
        if (description != error->end() && description->is_string()) {
            return Failed{description->get<std::string>()};
        }
        return Failed{"The bridge refused the connection"};
    }
    return Failed{"Unexpected reply from the bridge"};
}

Task HuePairing::createAppKey(HttpClient& http, const HueBridgeInfo& bridge,
                              std::string_view deviceName,
                              std::function<void(const Result&)> completion) {
    if (!HueAPI::isValidHost(bridge.host)) {
        completion(Failed{"Bad bridge address"});
        return Task();
    }
    HttpRequest request;
    request.method = "POST";
    request.url = "https://" + bridge.host + "/api";
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = body(deviceName).dump();
    request.timeoutSeconds = HueAPI::kRequestTimeout;
    request.trust =
        HueTrust::evaluator(bridge.host, HueTrust::Inputs{{}, lowerCasedIdentity(bridge.id), true});
    return http.send(std::move(request),
                     [completion = std::move(completion)](const HttpResult& result) {
                         completion(readReply(result));
                     });
}

}  // namespace veldrin
