#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Platform/HttpClient.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Targets/Hue/HueBridgeInfo.h"

namespace veldrin {

// One attempt to get an application key from a bridge: it succeeds only after the user
// pressed the bridge's link button.
class HuePairing {
  public:
    struct Paired {
        std::string appKey;
        // The certificate accepted on this connection, for pinning.
        std::optional<std::string> fingerprint;
        bool operator==(const Paired&) const = default;
    };
    struct Failed {
        std::string message;
        bool operator==(const Failed&) const = default;
    };
    struct LinkButtonNotPressed {
        bool operator==(const LinkButtonNotPressed&) const = default;
    };
    using Result = std::variant<Paired, Failed, LinkButtonNotPressed>;

    // The name under which the bridge lists this app, from the computer's name: its letters,
    // numerals and spaces, at most 19 characters; "computer" when none of them is left.
    static std::string deviceName(std::string_view computerName);

    // {"devicetype": "veldrin#<device name>"}
    static Json body(std::string_view deviceName);

    // The first element of the bridge's reply: "success" with a "username" pairs, an "error"
    // of type 101 asks for the link button, any other error fails with its description.
    static Result readReply(const HttpResult& result);

    // POSTs the pairing body to "https://<host>/api". The connection must carry the bridge's
    // id as its common name when the id is known; only a bridge without one is trusted on
    // first use.
    [[nodiscard]] static Task createAppKey(HttpClient& http, const HueBridgeInfo& bridge,
                                           std::string_view deviceName,
                                           std::function<void(const Result&)> completion);
};

}  // namespace veldrin
