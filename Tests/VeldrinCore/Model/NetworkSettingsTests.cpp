#include <gtest/gtest.h>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Model/NetworkSettings.h"

namespace veldrin::test::network_settings_tests {
namespace {

TEST(NetworkSettings, WritesEveryKeyWithTheSecretsEmpty) {
    EXPECT_EQ(toJson(NetworkSettings()), Json::parse(R"({
        "hueBridgeHost": "", "hueAppKey": "", "hueBridgeID": "", "hueBridgeName": "",
        "hueCertFingerprint": "", "obsHost": "", "obsPort": 0, "obsPassword": "",
        "radioRA2Host": "", "radioRA2User": "", "radioRA2Password": ""})"));

    const NetworkSettings settings{"10.0.0.2", "app-key",      "001788", "Hue",
                                   "AB:CD",    "studio.local", 4455,     "obs-pw",
                                   "10.0.0.9", "lutron",       "ra2-pw"};
    const Json written = toJson(settings);
    EXPECT_EQ(written.size(), 11u);
    EXPECT_EQ(written["hueAppKey"], "");
    EXPECT_EQ(written["obsPassword"], "");
    EXPECT_EQ(written["radioRA2Password"], "");
    EXPECT_EQ(fromJson<NetworkSettings>(written), settings.withoutSecrets());
    EXPECT_EQ(fromJson<NetworkSettings>(written).obsPort, 4455);
    EXPECT_EQ(fromJson<NetworkSettings>(written).hueCertFingerprint, "AB:CD");
}

TEST(NetworkSettings, ReadsLenientlyKeyByKey) {
    EXPECT_EQ(fromJson<NetworkSettings>(Json::parse("{}")), NetworkSettings());
    const auto read = fromJson<NetworkSettings>(Json::parse(
        R"({"obsHost": "studio.local", "obsPort": "4455", "hueBridgeHost": 7, "extra": true,
            "obsPassword": "legacy"})"));
    NetworkSettings expected;
    expected.obsHost = "studio.local";
    expected.obsPassword = "legacy";  // read as stored; storage moves it to the secret store
    EXPECT_EQ(read, expected);
    EXPECT_EQ(fromJson<NetworkSettings>(Json::parse(R"({"obsPort": 4455.5})")).obsPort, 0);
    EXPECT_THROW(fromJson<NetworkSettings>(Json::parse("[]")), DecodingError);
}

TEST(NetworkSettings, EqualityCoversEveryField) {
    NetworkSettings a;
    NetworkSettings b;
    b.hueCertFingerprint = "AB";
    EXPECT_NE(a, b);
    b = a;
    b.obsPort = 1;
    EXPECT_NE(a, b);
    a.hueBridgeName = "Wohnzimmer Br\u00FCcke";
    b = a;
    b.hueBridgeName = "Wohnzimmer Bru\u0308cke";
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace veldrin::test::network_settings_tests
