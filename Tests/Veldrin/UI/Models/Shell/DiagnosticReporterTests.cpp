#include "Support/PairedHueBridge.h"
#include "Veldrin/UI/Models/Shell/DiagnosticReporter.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "Support/DeviceManagerFixture.h"
#include "Support/FakeFileSystem.h"
#include "Support/FakeHttpClient.h"
#include "Support/FakeServiceBrowser.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"

namespace veldrin::diagnostic_reporter_tests {
namespace {

using test::DeviceManagerFixture;
using test::FakeFileSystem;
using test::ManualScheduler;

// 2026-03-09 13:05:33 UTC, shown an hour east of UTC.
constexpr double kDate = 1773061533.0;
constexpr int kOneHourEast = 3600;

ManualScheduler clockAt(double date) {
    ManualScheduler clock(date);
    clock.setSecondsFromUTC(kOneHourEast);
    return clock;
}

TEST(DiagnosticReporter, TheExtraLinesOfAFreshInstall) {
    DeviceManagerFixture fixture;
    auto& devices = fixture.make();
    const auto facts = DiagnosticReporter::facts(devices, nullptr, false, fixture.defaults);
    EXPECT_EQ(DiagnosticReporter::extraLines(facts),
              (std::vector<std::string>{
                  "Philips Hue: not paired, 0 lights, 0 rooms, 0 zones",
                  "Keys sent through XTEST: not allowed",
                  "Settings \u203A General \u203A Show features in development: off",
              }));
}

TEST(DiagnosticReporter, TheExtraLinesFollowPairingTheSwitchTheKeySenderAndTheMIDILog) {
    DeviceManagerFixture fixture;
    NetworkSettings network;
    network.hueBridgeHost = "192.168.1.20";
    network.hueAppKey = "key";
    fixture.storeNetwork("VeldrinCore.config.v1", network);
    fixture.defaults.setBool("showInDevelopment", true);
    auto& devices = fixture.make();

    ASSERT_TRUE(devices.startMIDILog());
    auto facts = DiagnosticReporter::facts(devices, nullptr, true, fixture.defaults);
    facts.hueLights = 12;
    facts.hueRooms = 3;
    facts.hueZones = 1;
    EXPECT_EQ(DiagnosticReporter::extraLines(facts),
              (std::vector<std::string>{
                  "Philips Hue: paired, 12 lights, 3 rooms, 1 zones",
                  "Keys sent through XTEST: allowed",
                  "Settings \u203A General \u203A Show features in development: on",
                  "A MIDI log is being recorded.",
              }));

    devices.stopMIDILog();
    EXPECT_FALSE(DiagnosticReporter::facts(devices, nullptr, true, fixture.defaults).loggingMIDI);
}

TEST(DiagnosticReporter, CountsTheHueClientsLightsRoomsAndZones) {
    DeviceManagerFixture fixture;
    const NetworkSettings network = test::pairedHueBridge();
    fixture.storeNetwork("VeldrinCore.config.v1", network);
    auto& devices = fixture.make();

    test::FakeHttpClient http{fixture.scheduler};
    test::FakeServiceBrowser browser;
    HueBridgeClient hue({http, browser, fixture.scheduler, fixture.defaults, "Studio"});
    hue.loadResources(network, true);
    const PeerCertificate certificate{"f00d", "001788fffe123456"};
    ASSERT_TRUE(http.presentCertificate(http.count() - 1, certificate));
    http.respond(http.count() - 1, 200,
                 R"({"1":{"name":"Desk","type":"Dimmable light"},
                     "2":{"name":"Globe","type":"Color light"},
                     "3":{"name":"Porch","type":"Dimmable light"}})");
    ASSERT_TRUE(http.presentCertificate(http.count() - 1, certificate));
    http.respond(http.count() - 1, 200,
                 R"({"4":{"name":"Office","type":"Room","lights":["1"]},
                     "5":{"name":"Upstairs","type":"Zone","lights":["2"]}})");

    const auto facts = DiagnosticReporter::facts(devices, &hue, false, fixture.defaults);
    EXPECT_EQ(DiagnosticReporter::extraLines(facts).front(),
              "Philips Hue: paired, 3 lights, 1 rooms, 1 zones");
}

TEST(DiagnosticReporter, SavesUTF8TextOnTheDesktopNamedAfterTheLocalTime) {
    FakeFileSystem files;
    const auto clock = clockAt(kDate);
    const std::string report = "Controller \u00AB Twister \u00BB \u00B7 \u2713\n";

    const auto result = DiagnosticReporter::save(report, files, clock);

    const std::string path = "/home/user/Desktop/Veldrin Diagnostic Report 2026-03-09 14.05.33.txt";
    ASSERT_TRUE(std::holds_alternative<DiagnosticReporter::Saved>(result));
    EXPECT_EQ(std::get<DiagnosticReporter::Saved>(result).path, path);
    EXPECT_EQ(files.contents(path), report);
}

TEST(DiagnosticReporter, ReportsInOneSecondSitSideBySideAndReplaceNothing) {
    FakeFileSystem files;
    const std::string folder = "/home/user/Desktop/";
    files.write(folder + "Veldrin Diagnostic Report 2026-03-09 14.05.33.txt", "the user's own");
    const auto clock = clockAt(kDate + 0.4);

    const auto second = DiagnosticReporter::save("second", files, clock);
    const auto third = DiagnosticReporter::save("third", files, clock);

    EXPECT_EQ(files.contents(folder + "Veldrin Diagnostic Report 2026-03-09 14.05.33.txt"),
              "the user's own");
    ASSERT_TRUE(std::holds_alternative<DiagnosticReporter::Saved>(second));
    ASSERT_TRUE(std::holds_alternative<DiagnosticReporter::Saved>(third));
    EXPECT_EQ(std::get<DiagnosticReporter::Saved>(second).path,
              folder + "Veldrin Diagnostic Report 2026-03-09 14.05.33 (2).txt");
    EXPECT_EQ(files.contents(folder + "Veldrin Diagnostic Report 2026-03-09 14.05.33 (3).txt"),
              "third");

    const auto later = DiagnosticReporter::save("later", files, clockAt(kDate + 1));
    EXPECT_EQ(std::get<DiagnosticReporter::Saved>(later).path,
              folder + "Veldrin Diagnostic Report 2026-03-09 14.05.34.txt");
}

TEST(DiagnosticReporter, AFailedWriteGivesTheSystemsText) {
    FakeFileSystem files;
    files.failReplacing = true;
    const auto result = DiagnosticReporter::save("report", files, clockAt(kDate));
    ASSERT_TRUE(std::holds_alternative<DiagnosticReporter::Failed>(result));
    EXPECT_EQ(std::get<DiagnosticReporter::Failed>(result).description, "No space left on device");
    EXPECT_EQ(std::string(DiagnosticReporter::kFailureMessage), "Couldn't save the report");
}

}  // namespace
}  // namespace veldrin::diagnostic_reporter_tests
