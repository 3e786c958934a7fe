#include "VeldrinCore/Web/WebAccess.h"

#include <gtest/gtest.h>

#include "Support/ManualScheduler.h"

namespace veldrin::test::web_access_tests {
namespace {

WebAccess::Settings network(bool allows) {
    WebAccess::Settings settings;
    settings.allowsNetwork = allows;
    settings.code = "042917";
    settings.hostNames = {"studio", "studio.local"};
    return settings;
}

WebRequest from(const std::string& peer, const std::string& host = "192.168.1.5:9033") {
    WebRequest request;
    request.peerAddress = peer;
    request.headers["host"] = host;
    return request;
}

WebRequest withCode(WebRequest request, const std::string& code) {
    request.query["code"] = code;
    return request;
}

TEST(WebAccess, HostMustNameThisServerOnItsPort) {
    struct Case {
        const char* host;
        bool loopbackOnly;
        bool withNetwork;
    };
    const Case cases[] = {
        {"localhost:9033", true, true},
        {"LocalHost:9033", true, true},
        {"127.0.0.1:9033", true, true},
        {"[::1]:9033", true, true},
        {"localhost", false, false},  // no port
        {"localhost:80", false, false},
        {"localhost:09033x", false, false},
        {"evil.example:9033", false, false},  // a rebound name
        {"localhost.evil.example:9033", false, false},
        {"192.168.1.5:9033", false, true},
        {"[fe80::1]:9033", false, true},
        {"studio.local:9033", false, true},
        {"STUDIO:9033", false, true},
        {"studio.local.evil:9033", false, false},
        {"300.1.1.1:9033", false, false},
        {"1.2.3:9033", false, false},
        {"[::1]", false, false},
        {"", false, false},
        {":9033", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebAccess::hostAllowed(c.host, network(false)), c.loopbackOnly) << c.host;
        EXPECT_EQ(WebAccess::hostAllowed(c.host, network(true)), c.withNetwork) << c.host;
    }
}

TEST(WebAccess, AnOriginMustBeThisServer) {
    ManualScheduler clock;
    WebAccess access(clock);
    WebRequest request = from("127.0.0.1", "localhost:9033");
    EXPECT_EQ(access.check(request, network(false)), WebAccess::Verdict::allowed);
    request.headers["origin"] = "http://localhost:9033";
    EXPECT_EQ(access.check(request, network(false)), WebAccess::Verdict::allowed);
    for (const char* origin : {"http://evil.example", "null", "https://localhost:9033",
                               "http://localhost:9033.evil.example", ""}) {
        request.headers["origin"] = origin;
        EXPECT_EQ(access.check(request, network(false)), WebAccess::Verdict::badOrigin) << origin;
    }
    request.headers.erase("origin");
    request.headers.erase("host");
    EXPECT_EQ(access.check(request, network(false)), WebAccess::Verdict::badHost);
}

TEST(WebAccess, LoopbackPeersNeedNoCodeOthersNeedNetworkAccessAndTheCode) {
    ManualScheduler clock;
    WebAccess access(clock);
    for (const char* loopback : {"127.0.0.1", "127.3.2.1", "::1"}) {
        EXPECT_EQ(access.check(from(loopback, "localhost:9033"), network(false)),
                  WebAccess::Verdict::allowed)
            << loopback;
    }
    EXPECT_EQ(access.check(withCode(from("192.168.1.9"), "042917"), network(false)),
              WebAccess::Verdict::badHost);
    EXPECT_EQ(
        access.check(withCode(from("192.168.1.9", "localhost:9033"), "042917"), network(false)),
        WebAccess::Verdict::networkOff);
    EXPECT_EQ(access.check(from("192.168.1.9"), network(true)), WebAccess::Verdict::needsCode);
    EXPECT_EQ(access.check(withCode(from("192.168.1.9"), "42917"), network(true)),
              WebAccess::Verdict::needsCode);
    EXPECT_EQ(access.check(withCode(from("192.168.1.9"), "042917"), network(true)),
              WebAccess::Verdict::allowed);
}

TEST(WebAccess, FiveWrongCodesInAMinuteLockTheAddressOutForAMinute) {
    ManualScheduler clock;
    WebAccess access(clock);
    const WebRequest wrong = withCode(from("192.168.1.9"), "000000");
    const WebRequest right = withCode(from("192.168.1.9"), "042917");
    for (int attempt = 1; attempt <= 5; ++attempt) {
        EXPECT_EQ(access.check(wrong, network(true)), WebAccess::Verdict::needsCode) << attempt;
        clock.advance(10);
    }
    EXPECT_EQ(access.check(wrong, network(true)), WebAccess::Verdict::lockedOut);
    EXPECT_EQ(WebAccess::status(WebAccess::Verdict::lockedOut), 429);
    // Even the right code waits out the minute; another address does not.
    EXPECT_EQ(access.check(right, network(true)), WebAccess::Verdict::lockedOut);
    EXPECT_EQ(access.check(withCode(from("192.168.1.10"), "042917"), network(true)),
              WebAccess::Verdict::allowed);
    clock.advance(50);
    EXPECT_EQ(access.check(right, network(true)), WebAccess::Verdict::allowed);
}

TEST(WebAccess, WrongCodesSpreadOverMoreThanAMinuteDoNotLockOut) {
    ManualScheduler clock;
    WebAccess access(clock);
    const WebRequest wrong = withCode(from("192.168.1.9"), "999999");
    for (int attempt = 1; attempt <= 12; ++attempt) {
        EXPECT_EQ(access.check(wrong, network(true)), WebAccess::Verdict::needsCode) << attempt;
        clock.advance(15.1);
    }
}

TEST(WebAccess, RemembersABoundedNumberOfAddresses) {
    ManualScheduler clock;
    WebAccess access(clock);
    for (std::size_t i = 0; i < WebAccess::kRememberedAddresses + 50; ++i) {
        access.check(
            withCode(from("10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250)), "1"),
            network(true));
    }
    EXPECT_EQ(access.rememberedAddresses(), WebAccess::kRememberedAddresses);
}

TEST(WebAccess, SecretsCompareWholly) {
    EXPECT_TRUE(WebAccess::sameSecret("042917", "042917"));
    EXPECT_FALSE(WebAccess::sameSecret("042918", "042917"));
    EXPECT_FALSE(WebAccess::sameSecret("04291", "042917"));
    EXPECT_FALSE(WebAccess::sameSecret("0429170", "042917"));
    EXPECT_FALSE(WebAccess::sameSecret("", ""));  // no secret matches nothing
}

}  // namespace
}  // namespace veldrin::test::web_access_tests
