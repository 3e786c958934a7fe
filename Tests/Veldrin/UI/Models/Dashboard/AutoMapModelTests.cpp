#include "Veldrin/UI/Models/Dashboard/AutoMapModel.h"

#include <gtest/gtest.h>

#include "Support/EngineFixture.h"
#include "Support/EnumTableExpectations.h"
#include "Support/FakeAutoMapSources.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "VeldrinCore/Engine/EngineAutoMap.h"
#include "VeldrinCore/Model/HueLightMapping.h"
#include "VeldrinCore/Targets/UA/UAChannelMapping.h"

namespace veldrin::test::auto_map_model_tests {
namespace {

using Slots = std::vector<std::int64_t>;

// Two rows of four: knobs on top, pads below.
ControllerLayout knobsOverPads() {
    ControllerLayout layout;
    layout.deviceName = "Pads";
    layout.shortName = "Pads";
    layout.bankCount = 4;
    layout.controlsPerBank = 8;
    layout.columns = 4;
    layout.configKey = "VeldrinCore.config.pads.v1";
    for (int c = 0; c < 8; ++c) {
        layout.controlKinds.push_back(c < 4 ? ControlKind::knobWithRing : ControlKind::pad);
    }
    return layout;
}

UAChannel uaChannel(int n) {
    UAChannel channel;
    channel.path = "/devices/0/inputs/" + std::to_string(n);
    channel.name = "Input " + std::to_string(n);
    channel.deviceName = "Apollo";
    return channel;
}

// The screen on one engine, with a twin engine on which a test runs the engine's own Auto Map
// with the request it expects the screen to make.
struct AutoMapFixture {
    EngineFixture f;
    EngineFixture twinFixture;
    ControlEngine& engine;
    ControlEngine& twin;
    FakeAutoMapSources sources;
    PanelState panel{f.defaults, std::nullopt};
    std::optional<std::string> liveDevice;
    std::vector<SettingsPage> opened;
    AutoMapModel model;

    explicit AutoMapFixture(ControllerLayout layout = ControllerLayout::twister(), int bank = 1)
        : engine(f.make(false, layout)),
          twin(twinFixture.make(false, layout)),
          model({engine, panel, sources, [this] { return liveDevice; },
                 [this](const SettingsPage& page) { opened.push_back(page); }},
                bank) {
        engine.modifyConfig([](AppConfig& config) { config.mappings[17].lock(); });
        twin.modifyConfig([](AppConfig& config) { config.mappings[17].lock(); });
        f.scheduler.advance(5);  // the lock is an earlier undo step
    }

    void open(AutoMapKind kind) { panel.setAutoMap(kind); }
};

TEST(AutoMapModel, TheKindsAreOfferedInOrderAndStoredByTheirCaseNames) {
    struct Row {
        AutoMapKind value;
        std::string_view raw;
        std::string_view label;
    };
    expectCasesMatch(
        std::vector<Row>{{AutoMapKind::uaConsole, "uaConsole", "UA Console"},
                         {AutoMapKind::obs, "obs", "OBS Scenes"},
                         {AutoMapKind::hue, "hue", "Hue Lights"},
                         {AutoMapKind::liveDevice, "liveDevice", "Live Device"},
                         {AutoMapKind::smartControls, "smartControls", "Smart Controls"}});
    EXPECT_FALSE(fromRawValue<AutoMapKind>("UA Console"));
    EXPECT_EQ(AutoMapModel::kinds().front().second, "UA Console");

    AutoMapFixture a;
    a.model.choose(AutoMapKind::hue);
    EXPECT_EQ(a.f.defaults.stringValue(PanelState::kAutoMapLastKey), "hue");
    EXPECT_EQ(a.model.page().kind, AutoMapKind::hue);
}

TEST(AutoMapModel, UAConsoleMapsTheCatalogLessSkippedChannelsFromTheFirstControlInOneStep) {
    AutoMapFixture a;
    for (int n = 0; n < 5; ++n) a.sources.channels.push_back(uaChannel(n));
    a.open(AutoMapKind::uaConsole);
    a.model.setChecked(uaChannel(1).path, false);

    const auto page = a.model.page();
    ASSERT_EQ(page.items.size(), 5u);
    EXPECT_EQ(page.items[1],
              (AutoMapModel::Item{uaChannel(1).path, "Input 1", "Input · Apollo", false}));
    EXPECT_EQ(page.preview, "4 channels onto 4 controls.");
    EXPECT_EQ(page.mapTitle, "Map to “Bank 2”");
    EXPECT_TRUE(page.canMap);

    const AppConfig before = a.engine.config();
    const Slots written = a.model.map();

    // The engine's own operation with the window's defaults: control 0 on, "FaderLevelTapered"
    // and "Mute", nothing on the Shift layer; the locked control 1 of bank 2 is passed over.
    UAChannelMapping request;
    request.channels = {uaChannel(0), uaChannel(2), uaChannel(3), uaChannel(4)};
    request.bank = 1;
    request.startKnob = 0;
    request.turn = "FaderLevelTapered";
    request.push = "Mute";
    EXPECT_EQ(written, a.twin.autoMap().mapUAChannels(request));
    EXPECT_EQ(written, (Slots{16, 18, 19, 20}));
    EXPECT_EQ(a.engine.config(), a.twin.config());
    EXPECT_EQ(a.engine.config().mapping(18).parameter, uaChannel(2).path);
    EXPECT_EQ(a.engine.config().mapping(256 + 18).kind, TargetKind::none);

    EXPECT_FALSE(a.panel.autoMap()->has_value()) << "the popover closes";
    a.engine.undo();
    EXPECT_EQ(a.engine.config(), before) << "one undo step";
}

TEST(AutoMapModel, MoreChannelsThanTheBankHoldsSayHowManyDoNotFit) {
    AutoMapFixture a;
    for (int n = 0; n < 20; ++n) a.sources.channels.push_back(uaChannel(n));
    a.open(AutoMapKind::uaConsole);
    EXPECT_EQ(a.model.page().preview, "15 channels onto 15 controls; 5 more don't fit.");
}

TEST(AutoMapModel, OBSMapsItsScenesInOrderLessSkippedOnesPadsFirst) {
    AutoMapFixture a(knobsOverPads(), 0);
    a.sources.scenes = {"Intro", "<b>Cam</b>", "Desk", "Outro"};
    a.open(AutoMapKind::obs);
    a.model.setChecked("Desk", false);
    const auto page = a.model.page();
    ASSERT_EQ(page.items.size(), 4u);
    EXPECT_EQ(page.items[1].title, "<b>Cam</b>") << "names go to the screen as they are";
    EXPECT_FALSE(page.items[2].isChecked);
    EXPECT_EQ(page.preview, "3 scenes onto 3 controls.");

    const Slots written = a.model.map();
    EXPECT_EQ(written, a.twin.autoMap().mapOBSScenes({"Intro", "<b>Cam</b>", "Outro"}, 0));
    EXPECT_EQ(written, (Slots{4, 5, 6})) << "the pads, not the knobs";
    EXPECT_EQ(a.engine.config(), a.twin.config());
}

TEST(AutoMapModel, HueMapsTheChosenResourcesInTheClientsOrderBrightnessAloneByDefault) {
    AutoMapFixture a;
    a.sources.resources = {{"group:0", std::nullopt, "All Hue lights", "All lights"},
                           {"3", std::set<HueControl>{}, "Plug", ""},
                           {"group:2", std::nullopt, "Kitchen", "Room"},
                           {"7", std::set<HueControl>{HueControl::brightness}, "Desk", ""}};
    a.open(AutoMapKind::hue);
    EXPECT_FALSE(a.model.page().canMap) << "nothing chosen";
    EXPECT_EQ(a.model.page().preview, AutoMapModel::kNothingChosen);
    a.model.setChecked("7", true);
    a.model.setChecked("group:2", true);
    a.model.setChecked("3", true);

    const auto page = a.model.page();
    EXPECT_EQ(page.items[2], (AutoMapModel::Item{"group:2", "Kitchen", "Room", true}));
    ASSERT_EQ(page.hueControls.size(), 4u);
    EXPECT_TRUE(page.hueControls[0].isChecked);
    EXPECT_FALSE(page.hueControls[1].isChecked);
    // The second resource's column starts at the locked control 1.
    EXPECT_EQ(page.preview, "2 lights onto 2 controls; 1 more doesn't fit.");

    HueLightMapping request;
    request.resources = {"3", "group:2", "7"};
    request.controls = {HueControl::brightness};
    request.bank = 1;
    request.supports = {{"3", {}}, {"7", {HueControl::brightness}}};
    EXPECT_EQ(a.model.hueRequest(), request);
    const Slots written = a.model.map();
    EXPECT_EQ(written, a.twin.autoMap().mapHueLights(request));
    EXPECT_EQ(a.engine.config(), a.twin.config());
    EXPECT_EQ(a.engine.config().mapping(16).parameter, "3");
}

TEST(AutoMapModel, HueControlsKeepTheirOrderAndTheLastOneLeftIsBrightness) {
    AutoMapFixture a;
    a.sources.resources = {{"1", std::nullopt, "Lamp", ""}};
    a.open(AutoMapKind::hue);
    a.model.setChecked("1", true);
    a.model.setHueControl(HueControl::temperature, true);
    a.model.setHueControl(HueControl::color, true);
    EXPECT_EQ(*a.panel.hueMapper.controls,
              (std::vector<HueControl>{HueControl::brightness, HueControl::color,
                                       HueControl::temperature}));
    EXPECT_EQ(a.model.page().preview, "1 light onto 3 controls.");
    for (auto control : {HueControl::brightness, HueControl::color, HueControl::temperature}) {
        a.model.setHueControl(control, false);
    }
    EXPECT_EQ(a.model.hueRequest().controls, std::vector<HueControl>{HueControl::brightness});
}

TEST(AutoMapModel, UncheckingEveryItemDisablesTheButtonAndMapsNothing) {
    AutoMapFixture a;
    a.sources.channels = {uaChannel(0), uaChannel(1)};
    a.sources.scenes = {"One"};
    for (auto kind : {AutoMapKind::uaConsole, AutoMapKind::obs}) {
        a.open(kind);
        for (const auto& item : a.model.page().items) a.model.setChecked(item.id, false);
        const auto page = a.model.page();
        EXPECT_FALSE(page.canMap) << rawValue(kind);
        EXPECT_EQ(page.preview, AutoMapModel::kNothingChosen);
        const AppConfig before = a.engine.config();
        EXPECT_TRUE(a.model.map().empty());
        EXPECT_EQ(a.engine.config(), before);
        EXPECT_EQ(*a.panel.autoMap(), kind) << "the popover stays";
    }
}

TEST(AutoMapModel, ASourceWithNothingLeadsToItsSettingsPage) {
    struct Case {
        AutoMapKind kind;
        const char* text;
        ControlPage page;
        const char* title;
    };
    for (const auto& c :
         {Case{AutoMapKind::uaConsole, "UA Console isn't connected.", ControlPage::uaConsole,
               "UA Console"},
          Case{AutoMapKind::obs, "OBS Studio isn't connected.", ControlPage::obs, "OBS Studio"},
          Case{AutoMapKind::hue, "Philips Hue isn't connected.", ControlPage::hue, "Philips Hue"},
          Case{AutoMapKind::liveDevice, "Ableton Live isn't connected.", ControlPage::live,
               "Ableton Live"}}) {
        AutoMapFixture a;
        a.open(c.kind);
        const auto page = a.model.page();
        EXPECT_EQ(page.unavailable, std::optional<std::string>(c.text));
        EXPECT_FALSE(page.canMap);
        EXPECT_TRUE(page.items.empty());
        a.model.openSettings();
        ASSERT_EQ(a.opened.size(), 1u) << c.text;
        EXPECT_EQ(a.opened[0], SettingsPage::control(c.page));
        EXPECT_FALSE(a.panel.autoMap()->has_value()) << "the popover closes";
        EXPECT_EQ(label(c.page), c.title);
    }
    AutoMapFixture a;
    a.open(AutoMapKind::smartControls);
    EXPECT_FALSE(a.model.page().unavailable) << "Logic is reached over MIDI, always there";
}

TEST(AutoMapModel, LiveMapsTheSelectedDevicesPagesAndSmartControlsEightFromTheFirst) {
    AutoMapFixture a;
    a.liveDevice = "Bass · Operator";
    a.open(AutoMapKind::liveDevice);
    EXPECT_EQ(a.model.page().note, "Selected in Live: Bass · Operator");
    EXPECT_EQ(a.model.page().preview, "16 controls.");
    EXPECT_EQ(a.model.map(), a.twin.autoMap().mapLiveDevicePages(1));
    EXPECT_EQ(a.engine.config(), a.twin.config());

    a.open(AutoMapKind::smartControls);
    EXPECT_EQ(a.model.page().preview, "8 controls.");
    EXPECT_EQ(a.model.map(), a.twin.autoMap().mapSmartControls(1, 0, 8));
    EXPECT_EQ(a.engine.config(), a.twin.config());
    EXPECT_FALSE(a.panel.autoMap()->has_value());
}

TEST(AutoMapModel, ABankAskedByTheWindowWinsOverTheShownOne) {
    AutoMapFixture a;
    a.sources.channels = {uaChannel(0)};
    a.open(AutoMapKind::uaConsole);
    a.panel.autoMapBank = 3;
    EXPECT_EQ(a.model.page().mapTitle, "Map to “Bank 4”");
    EXPECT_EQ(a.model.map(), (Slots{48}));
}

}  // namespace
}  // namespace veldrin::test::auto_map_model_tests
