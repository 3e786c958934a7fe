#include "Veldrin/UI/Models/Inspector/UAChannelChooser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "Support/UAConsoleFixture.h"
#include "Veldrin/UI/Models/Common/MenuEntryText.h"

namespace veldrin::test::u_a_channel_chooser_tests {
namespace {

using test::menuText;
using test::uaChannel;
using Kind = UAChannel::Kind;
using Lines = std::vector<std::string>;

UAChannel withSends(UAChannel channel, std::vector<std::string> sends) {
    channel.sends = std::move(sends);
    return channel;
}
UAChannel withPreamp(UAChannel channel, std::vector<std::string> switches) {
    channel.hasPreamp = true;
    channel.preampSwitches = std::move(switches);
    return channel;
}

const std::string kMic = "/devices/0/inputs/0";
const std::string kGuitar = "/devices/0/inputs/1";
const std::string kKeys = "/devices/0/inputs/2";
const std::string kVerb = "/devices/0/auxs/0";
const std::string kMonitor = "/devices/0/outputs/4";
const std::string kOther = "/devices/1/inputs/0";

std::vector<UAChannel> oneInterface() {
    return {
        withPreamp(withSends(uaChannel(kMic, "Mic 1", Kind::input), {"AUX 1"}), {"LowCut"}),
        withSends(uaChannel(kGuitar, "Guitar", Kind::input), {"AUX 1"}),
        uaChannel(kKeys, "Keys", Kind::input, "Apollo", true),
        uaChannel(kVerb, "Verb & Delay", Kind::aux, "Apollo", true),
        uaChannel(kMonitor, "Monitor", Kind::monitor),
    };
}

class UAChannelChooserTest : public ::testing::Test {
  protected:
    explicit UAChannelChooserTest(std::vector<UAChannel> cached = oneInterface())
        : console(fixture.scheduler, fixture.defaults, cached) {
        engine = &fixture.make();
    }

    CapturedMapping mapping(std::int64_t layerID = 5) const {
        return CapturedMapping(*engine, layerID);
    }
    UAChannelChooser chooser(std::int64_t layerID = 5) {
        return UAChannelChooser(console.catalog, mapping(layerID));
    }
    void set(const std::string& parameter, const std::string& turn, const std::string& push) {
        mapping().modify([&](EncoderMapping& m) {
            m.kind = TargetKind::uaConsole;
            m.parameter = parameter;
            m.uaTurn = turn;
            m.uaPush = push;
        });
    }
    EncoderMapping current() const { return engine->config().mapping(5); }

    test::EngineFixture fixture;
    test::UAConsoleFixture console;
    ControlEngine* engine = nullptr;
};

TEST_F(UAChannelChooserTest, OneInterfaceGivesPlainSectionTitles) {
    set(kGuitar, "FaderLevelTapered", "Mute");
    EXPECT_EQ(menuText(chooser().entries()),
              (Lines{"# Inputs", "[ ] Mic 1", "[x] Guitar", "# Aux", "[ ] Verb && Delay",
                     "# Monitor", "[ ] Monitor", "# Hidden in Console", "[ ] Keys", "---",
                     "Reload from UAD Console"}));
    EXPECT_EQ(chooser().label(), "Guitar");
}

class UAChannelChooserTwoInterfacesTest : public UAChannelChooserTest {
  protected:
    UAChannelChooserTwoInterfacesTest()
        : UAChannelChooserTest({
              uaChannel("/devices/2/inputs/0", "Ana", Kind::input, "arrow"),
              uaChannel(kMic, "Mic 1", Kind::input, "Twin"),
              uaChannel("/devices/2/outputs/4", "Mon", Kind::monitor, "arrow"),
              uaChannel(kVerb, "Verb", Kind::aux, "Twin"),
          }) {}
};

TEST_F(UAChannelChooserTwoInterfacesTest, TitlesNameTheirInterfaceInCodePointOrder) {
    EXPECT_EQ(menuText(chooser().entries()),
              (Lines{"# Twin · Inputs", "[ ] Mic 1", "# Twin · Aux", "[ ] Verb", "# arrow · Inputs",
                     "[ ] Ana", "# arrow · Monitor", "[ ] Mon", "---", "Reload from UAD Console"}))
        << "upper case before lower case; empty sections left out";
}

TEST_F(UAChannelChooserTest, TheLabelFallsBackOnTheStoredPath) {
    EXPECT_EQ(chooser().label(), "Choose a channel…");
    set("/devices/9/inputs/3", "FaderLevelTapered", "Mute");
    EXPECT_EQ(chooser().label(), "/devices/9/inputs/3");
    const auto text = menuText(chooser().entries());
    EXPECT_EQ(std::count_if(text.begin(), text.end(),
                            [](const std::string& l) { return l.starts_with("[x]"); }),
              0);
}

TEST_F(UAChannelChooserTest, AChannelChangeKeepsOrReplacesTheControlsInOneWrite) {
    struct Case {
        const char* name;
        std::string from, turn, push, to;
        std::string wantTurn, wantPush;
    };
    const Case cases[] = {
        {"same kind, both offered", kMic, "sends/0/GainTapered", "Solo", kGuitar,
         "sends/0/GainTapered", "Solo"},
        {"another kind takes its defaults", kMic, "Pan", "Solo", kMonitor, "CRMonitorLevelTapered",
         "Mute"},
        {"no controls take the defaults", kMic, "", "", kGuitar, "FaderLevelTapered", "Mute"},
        {"no channel before", "", "Pan", "Solo", kGuitar, "FaderLevelTapered", "Mute"},
        {"an unknown channel before", kOther, "Pan", "Solo", kGuitar, "FaderLevelTapered", "Mute"},
        {"a turn the channel lacks", kMic, "preamps/0/GainTapered", "Solo", kGuitar,
         "FaderLevelTapered", "Solo"},
        {"a switch the channel lacks", kMic, "Pan", "preamps/0/LowCut", kGuitar, "Pan", "Mute"},
        {"another channel's switch", kMic, "Pan", kOther + "/Mute", kGuitar, "Pan", "Mute"},
        {"an empty press stays empty", kMic, "Pan", "", kGuitar, "Pan", ""},
        {"an unknown channel changes only the path", kMic, "Pan", "Solo", kOther, "Pan", "Solo"},
    };
    for (const auto& c : cases) {
        set(c.from, c.turn, c.push);
        mapping().modify([](EncoderMapping& m) { m.uaAltTurn = "FaderLevelTapered"; });
        int writes = 0;
        const auto counting =
            engine->publishedConfig().changed.connect([&](const AppConfig&) { ++writes; });
        UAChannelChooser::choose(console.catalog, mapping(), c.to);
        EXPECT_EQ(writes, 1) << c.name;
        const EncoderMapping m = current();
        EXPECT_EQ(m.parameter, c.to) << c.name;
        EXPECT_EQ(m.uaTurn, c.wantTurn) << c.name;
        EXPECT_EQ(m.uaPush, c.wantPush) << c.name;
        EXPECT_EQ(m.uaAltTurn, "FaderLevelTapered") << c.name << ": nothing else changes";
    }
}

TEST_F(UAChannelChooserTest, ChoosingActsOnTheMappingAsItIsWhenChosen) {
    set(kMic, "Pan", "Solo");
    const auto entries = chooser().entries();              // the menu opens
    set(kMic, "sends/0/GainTapered", "preamps/0/LowCut");  // learning wrote meanwhile
    test::choose(entries, "Guitar");
    EXPECT_EQ(current().uaTurn, "sends/0/GainTapered");
    EXPECT_EQ(current().uaPush, "Mute");

    fixture.engine.reset();
    test::choose(entries, "Keys");  // the controller is gone: nothing to write
}

TEST_F(UAChannelChooserTest, TheErrorShowsOnlyWithoutChannels) {
    console.engine.stop();
    chooser().appear();
    EXPECT_TRUE(chooser().isLoading());
    console.settle();
    EXPECT_FALSE(chooser().isLoading());
    ASSERT_TRUE(console.catalog.loadError()->has_value());
    EXPECT_EQ(chooser().error(), std::nullopt) << "the cached channels are listed";
}

class UAChannelChooserEmptyTest : public UAChannelChooserTest {
  protected:
    UAChannelChooserEmptyTest() : UAChannelChooserTest(std::vector<UAChannel>{}) {}
};

TEST_F(UAChannelChooserEmptyTest, WithoutChannelsTheMenuOnlyReloadsAndTheErrorShows) {
    console.engine.stop();
    chooser().appear();
    console.settle();
    EXPECT_EQ(chooser().error(), std::string(UAMixerCatalog::kLoadError));
    EXPECT_EQ(menuText(chooser().entries()), (Lines{"---", "Reload from UAD Console"}));

    console.engine.start();
    console.engine.setValue("/devices/0/inputs/0/Active", true);
    console.engine.setValue("/devices/0/inputs/0/Name", "Mic 1");
    test::choose(chooser().entries(), "Reload from UAD Console");
    console.settle();
    EXPECT_EQ(chooser().error(), std::nullopt);
    EXPECT_EQ(menuText(chooser().entries()).at(1), "[ ] Mic 1");
}

}  // namespace
}  // namespace veldrin::test::u_a_channel_chooser_tests
