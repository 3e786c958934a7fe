#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support/FakeFileSystem.h"
#include "Support/FakeMidiPort.h"
#include "Support/FakeMidiSystem.h"
#include "Support/FakeWorkspace.h"
#include "Support/ManualScheduler.h"
#include "Support/ScreenHost.h"
#include "VeldrinCore/Drivers/SLMkIII/SLMkIIIDriver.h"
#include "VeldrinCore/Midi/MidiEngine.h"

namespace veldrin::test::sl_mk_iii_driver_tests {
namespace {

using Lines = std::vector<std::string>;
using RGB = SLMkIIIDriver::RGB;
constexpr int kCh16 = 16;

std::string hexByte(int byte) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X", byte & 0xFF);
    return digits;
}

std::string hexText(std::string_view text) {
    std::string hex;
    for (const char c : text) hex += " " + hexByte(static_cast<unsigned char>(c));
    return hex;
}

// F0, 00 20 29 02 0A 01 (Novation, SL MkIII), the command and its data, F7.
std::string sysEx(const std::string& afterHeader) {
    return "F0 00 20 29 02 0A 01 " + afterHeader + " F7";
}
const std::string kTakeScreens = sysEx("01 01");
const std::string kReleaseScreens = sysEx("01 00");

// 03, LED, 01, red, green, blue.
std::string led(int number, RGB c) {
    return sysEx("03 " + hexByte(number) + " 01 " + hexByte(c.red) + " " + hexByte(c.green) + " " +
                 hexByte(c.blue));
}
// Column, 01, id, text, 00 (without the leading space).
std::string text(int column, int id, std::string_view shown) {
    return hexByte(column) + " 01 " + hexByte(id) + hexText(shown) + " 00";
}
// Column, 04, id, red, green, blue.
std::string color(int column, int id, RGB c) {
    return hexByte(column) + " 04 " + hexByte(id) + " " + hexByte(c.red) + " " + hexByte(c.green) +
           " " + hexByte(c.blue);
}
std::string properties(const std::vector<std::string>& items) {
    std::string body = "02";
    for (const auto& item : items) body += " " + item;
    return sysEx(body);
}
std::string cc(int number, int value) {
    return "BF " + hexByte(number) + " " + hexByte(value);
}
std::string join(const std::vector<std::string>& messages) {
    std::string joined;
    for (const auto& message : messages) joined += (joined.empty() ? "" : " | ") + message;
    return joined;
}

constexpr RGB kBlack{0, 0, 0};
constexpr RGB kGrey{90, 90, 90};
constexpr RGB kDimGrey{10, 10, 10};  // 90 × 0.12, truncated
constexpr RGB kGreen{2, 127, 0};     // colour value 43: hue 119.04°
constexpr RGB kDimGreen{0, 15, 0};

// The SL MkIII as Linux lists it, its second USB MIDI port being InControl, and an SL MkIII
// driver on a running MIDI engine, reporting to a host whose controls the tests set up.
class SLMkIIIDriverTest : public ::testing::Test {
  protected:
    static constexpr const char* kInControl = "Novation SL MkIII MIDI 2";

    void SetUp() override {
        const auto device =
            midi.addDevice("Novation SL MkIII", 3003, true, true, "Novation SL MkIII MIDI 1");
        midi.addEntity(device, kInControl, true, true);
        midi.addEntity(device, "Novation SL MkIII MIDI 3", true, true);
        ASSERT_FALSE(engine.start());
        port = std::make_unique<FakeMidiPort>(midi, kInControl);
    }

    void start() {
        driver =
            std::make_unique<SLMkIIIDriver>(SLMkIIIDriverServices{engine, scheduler, workspace});
        driver->setHost(&host);
        driver->start();
    }

    void startActive() {
        start();
        ASSERT_TRUE(driver->isActive());
        port->takeReceivedHex();
        host.takeEvents();
    }

    EncoderMapping mapping(int id, std::optional<std::int64_t> onColor = std::nullopt) const {
        auto m = host.configValue.mapping(id);
        m.onColor = onColor;
        return m;
    }

    // The events of one message, the message line checked and left out.
    Lines input(const std::function<void()>& send) {
        send();
        auto events = host.takeEvents();
        if (!events.empty() && events.front().starts_with("message Ch 16")) {
            events.erase(events.begin());
        }
        return events;
    }

    FakeMidiSystem midi;
    ManualScheduler scheduler;
    FakeFileSystem files;
    MidiEngine engine{midi, scheduler, scheduler, files};
    FakeWorkspace workspace;
    ScreenHost host;
    std::unique_ptr<FakeMidiPort> port;
    std::unique_ptr<SLMkIIIDriver> driver;
};

// MARK: Port and layout

TEST(SLMkIIIPortTest, TheInControlPortInBothSpellings) {
    struct Case {
        const char* name;
        bool isInControl;
    };
    const Case cases[] = {
        {"Novation SL MkIII SL MkIII InControl", true},
        {"SL MkIII InControl", true},
        {"sl mkiii incontrol", true},
        {"Novation SL MkIII MIDI 2", true},
        {"SL MkIII MIDI 2", true},
        {"Novation SL MkIII MIDI 1", false},
        {"Novation SL MkIII SL MkIII MIDI", false},
        {"Launchkey MK3 49 LKMK3 InControl", false},
        {"KOMPLETE KONTROL S61 MK2 MIDI 2", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SLMkIIIDriver::isInControlPortName(c.name), c.isInControl) << c.name;
    }
}

TEST(SLMkIIILayoutTest, EncodersFadersPadsAndButtonsWithTheirLabelsAndPlaces) {
    const auto layout = SLMkIIIDriver::makeLayout();
    EXPECT_EQ(layout.deviceName, "Novation SL MkIII");
    EXPECT_EQ(layout.shortName, "SL MkIII");
    EXPECT_EQ(layout.configKey, "VeldrinCore.config.slMkIII.v1");
    EXPECT_EQ(layout.bankCount, 4);
    EXPECT_EQ(layout.controlsPerBank, 54);
    EXPECT_EQ(layout.presses, PressProfile::buttons());
    ASSERT_EQ(layout.controlKinds.size(), 54u);
    ASSERT_TRUE(layout.labels && layout.places && layout.face);
    struct Case {
        int control;
        ControlKind kind;
        const char* label;
        Place place;
    };
    const Case cases[] = {
        {0, ControlKind::endlessKnob, "Knob 1", {81, 8, 44, 44, "vertical", {}, {}}},
        {15, ControlKind::fader, "Fader 8", {694 + 58.6 * 7, 195, 22, 135, "vertical", {}, {}}},
        {25, ControlKind::pad, "Pad 10", {80 + 58.9, 284, 46, 46, "vertical", {}, {}}},
        {32, ControlKind::pad, "Button 1", {680, 93, 48, 18, "vertical", {}, {}}},
        {42, ControlKind::pad, "Pads Up", {18, 228, 40, 40, "vertical", "triangleUp", {}}},
        {53, ControlKind::pad, "Record", {1418, 287, 40, 40, "vertical", "small", {}}},
    };
    for (const auto& c : cases) {
        const auto i = static_cast<std::size_t>(c.control);
        EXPECT_EQ(layout.controlKinds[i], c.kind) << c.label;
        EXPECT_EQ((*layout.labels)[i], c.label);
        EXPECT_EQ((*layout.places)[i], c.place) << c.label;
    }
    EXPECT_EQ(layout.face->width, 1470);
    ASSERT_EQ(layout.face->screens.size(), 8u);
    EXPECT_EQ(layout.face->screens[7], (Place{76 + 58.9 * 7, 85, 54, 75, "vertical", {}, {}}));
}

TEST(SLMkIIIColorTest, HuesAndTheGreyOfControlsWithoutAColour) {
    EXPECT_EQ(RGB::fromHue(0), (RGB{127, 0, 0}));
    EXPECT_EQ(RGB::fromHue(1.0 / 6), (RGB{127, 127, 0}));
    EXPECT_EQ(RGB::fromHue(1.5), (RGB{0, 127, 127})) << "only the fraction counts";
    EXPECT_EQ(RGB::fromHue(0.75), (RGB{63, 0, 127}));
    struct Case {
        std::optional<std::int64_t> onColor;
        RGB shown;
    };
    const Case cases[] = {{std::nullopt, kGrey}, {0, kGrey},       {127, kGrey},
                          {200, kGrey},          {1, {0, 0, 127}}, {43, kGreen}};
    for (const auto& c : cases) {
        EncoderMapping m;
        m.onColor = c.onColor;
        EXPECT_EQ(SLMkIIIDriver::color(m), c.shown) << c.onColor.value_or(-1);
    }
    EXPECT_EQ(kGrey.scaled(0.12), kDimGrey);
}

// MARK: Taking the surface

TEST_F(SLMkIIIDriverTest, StartingTakesTheScreensAndWritesTheWholeBank) {
    auto& gain = host.show(0, "Gain \u00B7 \u22123 dB", 64);
    gain.isOn = true;
    auto& fader = host.show(9, "Fader", 10);
    fader.valueText = "-6 dB";
    fader.mapping.onColor = 43;
    fader.isOn = false;
    host.show(64, "Pad", std::nullopt).isOn = true;
    host.show(197, "Record", std::nullopt).mapping.onColor = 0;
    host.show(2, "Locked", 100).mapping.isLocked = true;
    start();

    std::vector<std::string> expected{kTakeScreens};
    std::vector<std::string> items;
    for (int c = 0; c < 8; ++c) {
        if (c == 0) {
            items.insert(items.end(), {text(0, 0, "Gain - -3"), text(0, 1, "50%"), text(0, 2, ""),
                                       text(0, 3, ""), color(0, 0, kGrey), color(0, 1, kGrey),
                                       color(0, 2, kBlack)});
        } else if (c == 1) {
            items.insert(items.end(),
                         {text(1, 0, ""), text(1, 1, ""), text(1, 2, "Fader"), text(1, 3, "-6 dB"),
                          color(1, 0, kBlack), color(1, 1, kBlack), color(1, 2, kGreen)});
        } else {
            items.insert(items.end(),
                         {text(c, 0, ""), text(c, 1, ""), text(c, 2, ""), text(c, 3, ""),
                          color(c, 0, kBlack), color(c, 1, kBlack), color(c, 2, kBlack)});
        }
        const int value = c == 0 ? 64 : c == 2 ? 100 : 0;  // encoder values go out even unshown
        expected.push_back(cc(21 + c, value));
        expected.push_back(led(4 + c, c == 0 ? kGrey : kBlack));
        expected.push_back(led(20 + c, c == 1 ? kDimGreen : kBlack));
    }
    for (int p = 0; p < 16; ++p) expected.push_back(led(38 + p, p == 0 ? kGrey : kBlack));
    for (const auto& button : SLMkIIIDriver::buttons()) {
        expected.push_back(led(button.led, button.label == "Record" ? kDimGrey : kBlack));
    }
    items.insert(items.end(), {text(8, 0, "Bank 1"), text(8, 2, "Veldrin"), text(8, 3, "")});
    expected.push_back(properties(items));

    EXPECT_EQ(port->takeReceivedHex(), join(expected));
    EXPECT_EQ(host.takeEvents(), (Lines{"note none", "connected"}));
}

TEST_F(SLMkIIIDriverTest, ADAWTakesTheSurfaceAndGivesItBack) {
    workspace.launch("com.ableton.live", "Live");
    start();
    EXPECT_FALSE(driver->isActive());
    EXPECT_EQ(port->takeReceivedHex(), "");
    EXPECT_EQ(host.takeEvents(), Lines{"note In use by Live"});

    workspace.terminate("com.ableton.live");
    EXPECT_TRUE(port->takeReceivedHex().starts_with(kTakeScreens));
    EXPECT_EQ(host.takeEvents(), (Lines{"note none", "connected"}));

    workspace.launch("bitwig-studio.desktop", "Bitwig Studio");
    EXPECT_EQ(port->takeReceivedHex(), kReleaseScreens);
    EXPECT_EQ(host.takeEvents(), (Lines{"note In use by Bitwig Studio", "disconnected"}));

    // Inactive: input and feedback are dropped, value texts still kept.
    port->controlChange(kCh16, 21, 1);
    driver->ring(mapping(0), 50, true);
    driver->switchLED(mapping(0), 127);
    driver->valueText(mapping(0), "kept", true);
    driver->controlsChanged();
    scheduler.advance(1);
    EXPECT_EQ(host.takeEvents(), Lines{});
    EXPECT_EQ(port->takeReceivedHex(), "");
}

TEST_F(SLMkIIIDriverTest, StopReleasesTheScreensOnce) {
    startActive();
    driver->stop();
    driver->stop();
    EXPECT_EQ(port->takeReceivedHex(), kReleaseScreens);
    EXPECT_FALSE(driver->isActive());
}

TEST_F(SLMkIIIDriverTest, UnpluggingDeactivatesWithoutSending) {
    startActive();
    for (const auto device : {midi.devices().front().ref}) midi.unplug(device);
    midi.notify();
    scheduler.runDue();
    EXPECT_FALSE(driver->isActive());
    EXPECT_EQ(port->takeReceivedHex(), "");
    EXPECT_EQ(host.takeEvents(), (Lines{"note none", "disconnected"}));
}

// MARK: Input

TEST_F(SLMkIIIDriverTest, ControlsArriveOnTheirSlotsInTheBankShown) {
    startActive();
    struct Case {
        const char* what;
        int bank;
        std::function<void(FakeMidiPort&)> send;
        Lines events;
    };
    const Case cases[] = {
        {"encoder 1 up", 0, [](auto& p) { p.controlChange(kCh16, 21, 1); }, {"stepped 0 1"}},
        {"encoder 1 down", 0, [](auto& p) { p.controlChange(kCh16, 21, 127); }, {"stepped 0 -1"}},
        {"encoder 1 fast down",
         0,
         [](auto& p) { p.controlChange(kCh16, 21, 64); },
         {"stepped 0 -64"}},
        {"encoder 8 in bank 3",
         3,
         [](auto& p) { p.controlChange(kCh16, 28, 2); },
         {"stepped 55 2"}},
        {"fader 1 in bank 2",
         2,
         [](auto& p) { p.controlChange(kCh16, 41, 100); },
         {"turned 40 100"}},
        {"encoder 2 press", 0, [](auto& p) { p.controlChange(kCh16, 52, 127); }, {"pushed 1 on"}},
        {"fader button 8", 1, [](auto& p) { p.controlChange(kCh16, 74, 0); }, {"pushed 31 off"}},
        {"pad 9 in bank 1", 1, [](auto& p) { p.noteOn(kCh16, 112, 90); }, {"pushed 88 on"}},
        {"pad 9 let go", 1, [](auto& p) { p.noteOff(kCh16, 112); }, {"pushed 88 off"}},
        {"pad 1 velocity 0", 0, [](auto& p) { p.noteOn(kCh16, 96, 0); }, {"pushed 64 off"}},
        {"note outside the pads", 0, [](auto& p) { p.noteOn(kCh16, 60, 100); }, {}},
        {"Record in bank 0",
         0,
         [](auto& p) { p.controlChange(kCh16, 117, 127); },
         {"pushed 197 on"}},
        {"Record in bank 1",
         1,
         [](auto& p) { p.controlChange(kCh16, 117, 127); },
         {"pushed 213 on"}},
        {"Button 1", 0, [](auto& p) { p.controlChange(kCh16, 59, 127); }, {"pushed 128 on"}},
        {"Options", 0, [](auto& p) { p.controlChange(kCh16, 90, 0); }, {"pushed 143 off"}},
        {"Shift", 0, [](auto& p) { p.controlChange(kCh16, 91, 127); }, {"toggleShift"}},
        {"Shift let go", 0, [](auto& p) { p.controlChange(kCh16, 91, 0); }, {}},
        {"bank up in the last bank", 3, [](auto& p) { p.controlChange(kCh16, 82, 127); }, {}},
        {"bank down let go", 1, [](auto& p) { p.controlChange(kCh16, 81, 0); }, {}},
    };
    for (const auto& c : cases) {
        driver->selectBank(c.bank);
        port->takeReceivedHex();
        EXPECT_EQ(input([&] { c.send(*port); }), c.events) << c.what;
    }
}

TEST_F(SLMkIIIDriverTest, OtherChannelsAndProgramChangesAreNotEvenShown) {
    startActive();
    port->controlChange(1, 21, 1);
    MIDIMessage program{MIDIMessage::Kind::programChange, 15, 3, 0};
    driver->receive(program);
    EXPECT_EQ(host.takeEvents(), Lines{});
    port->noteOn(kCh16, 100, 90);
    EXPECT_EQ(host.takeEvents(),
              (Lines{"message Ch 16 \u00B7 Note 100 \u00B7 90", "pushed 68 on"}));
}

TEST_F(SLMkIIIDriverTest, BankButtonsRefreshTheSurfaceAndReportTheNewBank) {
    host.show(16, "Second bank", 0);
    startActive();
    port->controlChange(kCh16, 103, 127);
    EXPECT_EQ(host.takeEvents(),
              (Lines{"message Ch 16 \u00B7 CC 103 \u00B7 127", "bankChanged 1"}));
    const auto refreshed = port->takeReceivedHex();
    EXPECT_TRUE(refreshed.starts_with(kTakeScreens));
    EXPECT_NE(refreshed.find(text(0, 0, "Second ba")), std::string::npos);
    EXPECT_NE(refreshed.find(text(8, 0, "Bank 2")), std::string::npos);

    port->controlChange(kCh16, 81, 127);
    EXPECT_EQ(driver->bank(), 0);
    // The engine's own bank choice refreshes without an event back.
    host.takeEvents();
    driver->selectBank(2);
    EXPECT_TRUE(port->takeReceivedHex().starts_with(kTakeScreens));
    driver->selectBank(2);
    driver->selectBank(4);
    EXPECT_EQ(port->takeReceivedHex(), "");
    EXPECT_EQ(host.takeEvents(), Lines{});
}

// MARK: Feedback

TEST_F(SLMkIIIDriverTest, RingsAndValueTextsFillTheScreenColumnOfTheirControl) {
    host.show(3, "Level", 127);
    startActive();
    driver->ring(mapping(3), 64, true);
    EXPECT_EQ(port->takeReceivedHex(), join({cc(24, 64), properties({text(3, 1, "50%")})}));
    driver->ring(mapping(256 + 13), 127, true);  // fader 6 on the Shift layer
    EXPECT_EQ(port->takeReceivedHex(), properties({text(5, 3, "100%")}));
    driver->ring(mapping(3), 1, false);
    driver->ring(mapping(16 + 3), 1, true);
    driver->ring(mapping(64), 1, true);  // a pad
    EXPECT_EQ(port->takeReceivedHex(), "");

    driver->valueText(mapping(3), "On \u00B7 Hall", true);
    driver->ring(mapping(3), 10, true);
    EXPECT_EQ(port->takeReceivedHex(), join({properties({text(3, 1, "On - Hall")}), cc(24, 10)}));
    driver->valueText(mapping(3), std::nullopt, true);
    EXPECT_EQ(port->takeReceivedHex(), properties({text(3, 1, "100%")}));
}

TEST_F(SLMkIIIDriverTest, SwitchLightsTakeTheControlsColourOrAWheelColour) {
    startActive();
    struct Case {
        const char* what;
        int id;
        std::optional<std::int64_t> onColor;
        std::uint8_t value;
        std::string bytes;
    };
    const Case cases[] = {
        {"pad off, no colour", 64, 0, 0, led(38, kDimGrey)},
        {"pad on, no colour", 64 + 15, std::nullopt, 127, led(53, kGrey)},
        {"encoder on, green", 7, 43, 127, led(11, kGreen)},
        {"fader off, green", 8, 43, 0, led(20, kDimGreen)},
        {"button, a wheel colour", 197, std::nullopt, 1, led(32, {0, 0, 127})},
        {"Button 8, a wheel colour past the wheel", 128 + 7, 0, 126, led(19, {0, 0, 127})},
        {"another bank", 16 + 7, 43, 127, ""},
        {"the Shift layer", 256 + 64, 0, 127, led(38, kGrey)},
    };
    for (const auto& c : cases) {
        driver->switchLED(mapping(c.id, c.onColor), c.value);
        EXPECT_EQ(port->takeReceivedHex(), c.bytes) << c.what;
    }
    driver->dimSwitchLED(mapping(197));
    EXPECT_EQ(port->takeReceivedHex(), led(32, kBlack));
}

TEST_F(SLMkIIIDriverTest, ABurstOfChangesRefreshesOnceAfterTheLast) {
    startActive();
    driver->controlsChanged();
    scheduler.advance(0.1);
    driver->controlsChanged();
    scheduler.advance(0.14);
    EXPECT_EQ(port->takeReceivedHex(), "");
    scheduler.advance(0.01);
    EXPECT_TRUE(port->takeReceivedHex().starts_with(kTakeScreens));
    scheduler.advance(1);
    EXPECT_EQ(port->takeReceivedHex(), "");
}

}  // namespace
}  // namespace veldrin::test::sl_mk_iii_driver_tests
