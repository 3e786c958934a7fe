#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "VeldrinCore/Foundation/JsonFwd.h"

namespace veldrin {

// Where and how the network targets reach the Philips Hue bridge, the OBS WebSocket server
// and the Lutron RadioRA 2 main repeater. Empty texts and port 0 leave the choice to the
// client (or mean "not paired").
struct NetworkSettings {
    std::string hueBridgeHost;
    std::string hueAppKey;  // secret
    std::string hueBridgeID;
    std::string hueBridgeName;
    std::string hueCertFingerprint;
    std::string obsHost;
    std::int64_t obsPort = 0;
    std::string obsPassword;  // secret
    std::string radioRA2Host;
    std::string radioRA2User;
    std::string radioRA2Password;  // secret

    // The fields that hold secrets. They live in the secret store under `account` and are
    // written to JSON as empty texts.
    struct SecretField {
        std::string_view account;
        std::string NetworkSettings::*field;
    };
    static constexpr std::array<SecretField, 3> secretFields{{
        {"hueAppKey", &NetworkSettings::hueAppKey},
        {"obsPassword", &NetworkSettings::obsPassword},
        {"radioRA2Password", &NetworkSettings::radioRA2Password},
    }};

    // These settings with every secret emptied.
    NetworkSettings withoutSecrets() const;

    // All eleven fields; texts compare as Unicode text.
    friend bool operator==(const NetworkSettings& a, const NetworkSettings& b);
};

// An object with all eleven keys, the three secrets always written as empty texts. Reading
// is lenient: a missing or mistyped key takes its default; only a non-object fails.
template <>
struct JsonCoding<NetworkSettings> {
    static Json encode(const NetworkSettings& settings);
    static NetworkSettings decode(const Json& json, const std::string& path);
};

}  // namespace veldrin
