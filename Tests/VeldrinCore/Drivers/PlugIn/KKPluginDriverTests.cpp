#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Support/FakeSocketFactory.h"
#include "Support/ManualScheduler.h"
#include "Support/RecordingHost.h"
#include "VeldrinCore/Drivers/PlugIn/KKPluginDriver.h"

namespace veldrin::test::kk_plugin_driver_tests {
namespace {

using Lines = std::vector<std::string>;

// A host whose controls show what the test sets, and whose connection lines carry the input
// name: "connected 1 plugin".
class DisplayHost : public RecordingHost {
  public:
    std::map<int, ControlDisplay> displays;

    ControlDisplay controlDisplay(int slot) const override {
        const auto found = displays.find(slot);
        if (found != displays.end()) return found->second;
        return RecordingHost::controlDisplay(slot);
    }
    void controllerDidSend(const ControllerEvent& event) override {
        const auto* change = event.as<ControllerEvent::ConnectionChanged>();
        if (change && change->state.connection()) {
            connections.push_back("connected " + change->state.connection()->input.value_or("") +
                                  (change->state.connection()->output ? " with an output" : ""));
        } else if (change) {
            connections.push_back("disconnected");
        }
        RecordingHost::controllerDidSend(event);
    }

    Lines connections;
};

EncoderMapping assigned(int slot) {
    auto mapping = EncoderMapping::factoryDefault(slot);
    mapping.kind = TargetKind::keyboard;
    return mapping;
}

Lines linesOf(const std::string& bytes) {
    Lines lines;
    std::istringstream stream(bytes);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

class KKPluginDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        driver.setHost(&host);
        driver.start();
        ASSERT_NE(sockets.lastListener, nullptr);
    }

    FakeStreamSocket& connectPlugin() {
        return *sockets.lastListener->connectPeer(StreamPeer{"", 0, 1000});
    }
    // A plug-in that connected and said hello, with its full answer taken.
    FakeStreamSocket& helloPlugin() {
        FakeStreamSocket& plugin = connectPlugin();
        plugin.peerSends("hello\n");
        plugin.takeSent();
        return plugin;
    }
    // What the next turn of the loop sends to `plugin`.
    Lines nextBatch(FakeStreamSocket& plugin) {
        scheduler.runDue();
        return linesOf(plugin.takeSent());
    }

    ManualScheduler scheduler;
    FakeSocketFactory sockets{scheduler};
    KKPluginDriver driver{{sockets, scheduler, "/run/user/1000/Veldrin/plugin.sock"}};
    DisplayHost host;
};

TEST_F(KKPluginDriverTest, ParametersTurnTheirKnobsAcrossTheFourBanks) {
    FakeStreamSocket& plugin = connectPlugin();
    struct Case {
        std::string line;
        Lines events;
    };
    const Case cases[] = {
        {"param 0 0.5", {"message Parameter 1 · 50%", "turned 0 64"}},
        {"param 9 1", {"message Parameter 10 · 100%", "turned 17 127"}},
        {"param 31 0", {"message Parameter 32 · 0%", "turned 55 0"}},
        {"param 7 0.004", {"message Parameter 8 · 0%", "turned 7 1"}},
        {"param 32 0.5", {}},
        {"param -1 0.5", {}},
    };
    for (const Case& c : cases) {
        plugin.peerSends(c.line + "\n");
        EXPECT_EQ(host.takeEvents(), c.events) << c.line;
    }
}

TEST_F(KKPluginDriverTest, AHelloIsAnsweredWithNameTextAndValueOfAll32ControlsThenSync) {
    host.displays[0] = {
        .mapping = assigned(0), .name = "Volume", .value = 64, .valueText = "-6 dB"};
    auto locked = assigned(17);
    locked.isLocked = true;
    host.displays[17] = {.mapping = locked, .name = "Locked", .value = 127, .valueText = "On"};
    host.displays[55] = {.mapping = assigned(55), .name = "Pan"};

    FakeStreamSocket& plugin = connectPlugin();
    FakeStreamSocket& other = connectPlugin();
    plugin.peerSends("hello\n");
    const Lines answer = linesOf(plugin.takeSent());
    ASSERT_EQ(answer.size(), 97u);
    for (int p = 0; p < 32; ++p) {
        const std::string number = std::to_string(p);
        EXPECT_TRUE(answer[p * 3].starts_with("name " + number + " ")) << answer[p * 3];
        EXPECT_TRUE(answer[p * 3 + 1].starts_with("text " + number + " ")) << answer[p * 3 + 1];
        EXPECT_TRUE(answer[p * 3 + 2].starts_with("value " + number + " ")) << answer[p * 3 + 2];
    }
    EXPECT_EQ(Lines(answer.begin(), answer.begin() + 6),
              (Lines{"name 0 Volume", "text 0 -6 dB", "value 0 0.5039", "name 1 —", "text 1 ",
                     "value 1 0.0000"}));
    EXPECT_EQ(Lines(answer.begin() + 27, answer.begin() + 30),
              (Lines{"name 9 —", "text 9 ", "value 9 1.0000"}))
        << "a locked control is unnamed but shows its value";
    EXPECT_EQ(Lines(answer.begin() + 93, answer.end()),
              (Lines{"name 31 Pan", "text 31 ", "value 31 0.0000", "sync"}));
    EXPECT_EQ(other.takeSent(), "") << "the answer goes to the plug-in that asked";
    EXPECT_EQ(nextBatch(plugin), Lines{}) << "and leaves the change caches alone";
}

TEST_F(KKPluginDriverTest, ConnectedFromTheFirstHelloUntilTheLastPlugInLeaves) {
    FakeStreamSocket& first = connectPlugin();
    EXPECT_EQ(host.connections, Lines{}) << "a connection alone doesn't count";
    first.peerSends("hello\n");
    FakeStreamSocket& second = connectPlugin();
    second.peerSends("hello\n");
    EXPECT_EQ(host.connections, Lines{"connected 1 plugin"})
        << "only the change from none to some is reported";
    first.peerShutsDownWrite();
    EXPECT_EQ(host.connections, Lines{"connected 1 plugin"});
    second.peerShutsDownWrite();
    EXPECT_EQ(host.connections, (Lines{"connected 1 plugin", "disconnected"}));

    // Two plug-ins that connect before either says hello.
    FakeStreamSocket& third = connectPlugin();
    connectPlugin();
    third.peerSends("hello\n");
    EXPECT_EQ(host.connections.back(), "connected 2 plugins");
    driver.stop();
    EXPECT_EQ(host.connections.back(), "disconnected");
}

TEST_F(KKPluginDriverTest, ChangesOfOneTurnLeaveTogetherEndedBySync) {
    FakeStreamSocket& plugin = helloPlugin();
    FakeStreamSocket& silent = connectPlugin();  // no hello, still fed
    const auto knob = assigned(0);
    driver.ring(knob, 64, true);
    driver.ring(knob, 127, true);
    driver.ring(knob, 10, false);        // another layer is shown
    driver.ring(assigned(8), 10, true);  // the plug-in has no ninth knob
    EXPECT_EQ(nextBatch(plugin), (Lines{"value 0 0.5039", "text 0 ", "value 0 1.0000", "sync"}));
    EXPECT_EQ(linesOf(silent.takeSent()).back(), "sync");

    struct Step {
        const char* name;
        std::optional<std::string> text;
        Lines batch;
    };
    const Step steps[] = {
        {"a new text", "-3 dB", {"text 0 -3 dB", "sync"}},
        {"the same text", "-3 dB", {}},
        {"cleared", std::nullopt, {"text 0 ", "sync"}},
        {"back again", "-3 dB", {"text 0 -3 dB", "sync"}},
    };
    for (const Step& step : steps) {
        driver.valueText(knob, step.text, true);
        EXPECT_EQ(nextBatch(plugin), step.batch) << step.name;
    }
    driver.ring(knob, 0, true);
    EXPECT_EQ(nextBatch(plugin), (Lines{"value 0 0.0000", "sync"}))
        << "a control with a value text doesn't blank it";
}

TEST_F(KKPluginDriverTest, NamesAreSentOnceAfterABurstOfChangesAndOnlyWhenTheyDiffer) {
    FakeStreamSocket& plugin = helloPlugin();
    host.displays[17] = {.mapping = assigned(17), .name = "Gain"};  // parameter 9
    driver.controlsChanged();
    scheduler.advance(0.1);
    driver.controlsChanged();
    scheduler.advance(0.14);
    EXPECT_EQ(plugin.takeSent(), "") << "the refresh waits 0.15 s after the last change";
    scheduler.advance(0.01);
    const Lines batch = nextBatch(plugin);
    ASSERT_FALSE(batch.empty());
    EXPECT_EQ(batch.back(), "sync");
    EXPECT_EQ(std::count(batch.begin(), batch.end(), "name 9 Gain"), 1);
    EXPECT_EQ(std::count(batch.begin(), batch.end(), "name 0 —"), 1);
    EXPECT_EQ(std::count(batch.begin(), batch.end(), "text 0 "), 1) << "unusable: no text";

    driver.controlsChanged();
    scheduler.advance(0.15);
    EXPECT_EQ(nextBatch(plugin), Lines{}) << "nothing changed";
    host.displays[17].name = "Drive";
    driver.controlsChanged();
    scheduler.advance(0.15);
    EXPECT_EQ(nextBatch(plugin), (Lines{"name 9 Drive", "sync"}));
}

TEST(KKPluginDriverNumbering, SlotsAndParametersMapBothWays) {
    struct Case {
        int layerID;
        std::optional<int> parameter;
    };
    const Case cases[] = {
        {0, 0},
        {7, 7},
        {8, std::nullopt},
        {16, 8},
        {17, 9},
        {55, 31},
        {56, std::nullopt},
        {64, std::nullopt},
        {273, 9},
        {-1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KKPluginDriver::parameter(c.layerID), c.parameter) << "layer id " << c.layerID;
    }
    for (int p = 0; p < KKPluginDriver::kParameters; ++p) {
        EXPECT_EQ(KKPluginDriver::parameter(KKPluginDriver::slot(p)), p) << "parameter " << p;
    }
    EXPECT_EQ(KKPluginDriver::formatValue(64 / 127.0), "0.5039");
    EXPECT_EQ(KKPluginDriver::formatValue(1), "1.0000");
    EXPECT_EQ(KKPluginDriver::formatValue(0), "0.0000");
    const auto layout = KKPluginDriver::makeLayout();
    EXPECT_TRUE(layout.isPluginLink());
    EXPECT_EQ(layout.shortName, "KK Plugin");
    EXPECT_EQ(layout.bankCount * layout.controlsPerBank, KKPluginDriver::kParameters);
}

}  // namespace
}  // namespace veldrin::test::kk_plugin_driver_tests
