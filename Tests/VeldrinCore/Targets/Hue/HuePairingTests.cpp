#include <gtest/gtest.h>

#include "VeldrinCore/Targets/Hue/HuePairing.h"

namespace veldrin::hue_pairing_tests {
namespace {

using R = HuePairing::Result;

TEST(HuePairingTests, RepliesAreReadFromTheFirstElement) {
    const PeerCertificate cert{"ABCD", "x"};
    struct Case {
        const char* name;
        HttpResult result;
        R expected;
    };
    const Case cases[] = {
        {"success", HttpResponse{200, {}, R"([{"success":{"username":"key1"}}])", cert},
         HuePairing::Paired{"key1", "abcd"}},
        {"link button, whatever it says",
         HttpResponse{200, {}, R"([{"error":{"type":101,"description":"x"}},{"success":{}}])", {}},
         HuePairing::LinkButtonNotPressed{}},
        {"other error", HttpResponse{200, {}, R"([{"error":{"type":7,"description":"bad"}}])", {}},
         HuePairing::Failed{"bad"}},
        {"other error without description", HttpResponse{500, {}, R"([{"error":{"type":7}}])", {}},
         HuePairing::Failed{"The bridge refused the connection"}},
        {"success without username", HttpResponse{200, {}, R"([{"success":{}}])", {}},
         HuePairing::Failed{"Unexpected reply from the bridge"}},
        {"empty array", HttpResponse{200, {}, "[]", {}},
         HuePairing::Failed{"Unexpected reply from the bridge"}},
        {"object", HttpResponse{200, {}, R"({"success":{"username":"k"}})", {}},
         HuePairing::Failed{"Unexpected reply from the bridge"}},
        {"not JSON", HttpResponse{200, {}, "<html>", {}},
         HuePairing::Failed{"The bridge's reply isn't valid JSON."}},
        {"transport", TransportError{TransportError::Kind::untrustedPeer, "Refused."},
         HuePairing::Failed{"Refused."}},
    };
    for (const auto& c : cases) EXPECT_EQ(HuePairing::readReply(c.result), c.expected) << c.name;
}

TEST(HuePairingTests, DeviceNameKeepsLettersNumeralsAndSpaces) {
    struct Case {
        const char* computer;
        const char* expected;
    };
    const Case cases[] = {
        {"Studio\u2019s Mac mini (2)", "Studios Mac mini 2"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRS"},
        {"Caf\u00e9-\u00dcber_PC", "Caf\u00e9\u00dcberPC"},
        {"", "computer"},
        {"--- ___", "computer"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HuePairing::deviceName(c.computer), c.expected) << c.computer;
    }
    EXPECT_EQ(HuePairing::body("Studio").dump(), R"({"devicetype":"veldrin#Studio"})");
}

}  // namespace
}  // namespace veldrin::hue_pairing_tests
