#include "Veldrin/UI/Models/Displays/KnobHUD.h"

#include <gtest/gtest.h>

#include "Support/EngineFixture.h"
#include "Veldrin/UI/Models/Displays/HUDPlacement.h"
#include "VeldrinCore/Engine/EngineActivity.h"
#include "VeldrinCore/Engine/EngineBanks.h"

namespace veldrin::test::knob_hud_tests {
namespace {

using Kind = KnobActivity::Kind;

// Slot 3 is named, slot 4 takes the automatic label, slot 5 is locked with a note, slot 6
// locked without one; slot 7 is unassigned.
AppConfig hudConfig() {
    AppConfig config;
    config.mappings[3].kind = TargetKind::systemVolume;
    config.mappings[3].name = "Speakers";
    config.mappings[4].kind = TargetKind::obs;
    config.mappings[5].lock();
    config.mappings[5].name = "Used by Ableton";
    config.mappings[6].lock();
    config.bankNames[1] = "Lights";
    return config;
}

// Records what the HUD asks to be drawn, with the virtual time of each request.
struct RecordingPresenter : KnobHUD::Presenter {
    explicit RecordingPresenter(ManualScheduler& clock) : clock_(clock) {}
    void showPanel(const KnobHUDMessage& message, HUDPosition position) override {
        last = message;
        log.push_back(at() + "panel " + message.line() + " @" + std::string(rawValue(position)));
    }
    void fadePanel(double seconds) override {
        log.push_back(at() + "fade " + std::to_string(static_cast<int>(seconds * 1000)));
    }
    void hidePanel() override { log.push_back(at() + "hide"); }
    void showTitle(const std::optional<std::string>& title) override {
        log.push_back(at() + "title " + title.value_or("(icon)"));
    }
    std::string at() const {
        return std::to_string(static_cast<int>(std::lround(clock_.now() * 10))) + ": ";
    }
    std::vector<std::string> log;
    std::optional<KnobHUDMessage> last;

  private:
    ManualScheduler& clock_;
};

struct KnobHUDTests : ::testing::Test, EngineFixture {
    KnobHUDTests() {
        make(hudConfig());
        engine->setControlLabel([](const EncoderMapping& mapping) {
            return mapping.kind == TargetKind::obs ? std::string("OBS Mic") : std::string();
        });
        hud = std::make_unique<KnobHUD>(*engine, defaults, scheduler, presenter);
    }
    void report(int id, Kind kind, std::optional<bool> on = {},
                std::optional<std::string> text = {}) {
        engine->activityReporter().reportActivity(id, kind, on, std::move(text));
    }
    using Log = std::vector<std::string>;
    RecordingPresenter presenter{scheduler};
    std::unique_ptr<KnobHUD> hud;
};

TEST_F(KnobHUDTests, ThePanelStaysAfterTheLastChangeThenFades) {
    driver->send(ControllerEvent::Turned{3, 127});
    scheduler.advance(1.0);
    report(3, Kind::push, false);
    scheduler.advance(1.4);
    EXPECT_TRUE(hud->isPanelShown());
    scheduler.advance(0.1);
    scheduler.advance(0.2);
    EXPECT_FALSE(hud->isPanelShown());
    EXPECT_EQ(presenter.log,
              (Log{"0: panel Speakers: 100% @topRight", "10: panel Speakers: Off @topRight",
                   "25: fade 200", "27: hide"}));
}

TEST_F(KnobHUDTests, TitlesValuesAndEvents) {
    const struct {
        const char* name;
        std::function<void()> act;
        std::optional<std::string> shown;
    } cases[] = {
        {"automatic label, gesture text", [&] { report(4, Kind::push, true, "Scene B"); },
         "OBS Mic: Scene B"},
        {"press with a switch state", [&] { report(4, Kind::push, true); }, "OBS Mic: On"},
        {"locked note", [&] { report(5, Kind::turn, {}, "Move up"); }, "Used by Ableton: Move up"},
        {"locked without a note", [&] { report(6, Kind::push, true); }, "Reserved: On"},
        {"unassigned", [&] { report(7, Kind::push, true); }, std::nullopt},
        {"bank",
         [&] {
             driver->send(ControllerEvent::BankChanged{0});
             driver->send(ControllerEvent::BankChanged{1});
         },
         "Lights"},
        {"shift", [&] { engine->banks().toggleShift(); }, "Shift On"},
        {"meter view", [&] { engine->banks().setMeterView(true); }, "Meter View On"},
    };
    for (const auto& c : cases) {
        presenter.log.clear();
        c.act();
        if (!c.shown) {
            EXPECT_TRUE(presenter.log.empty()) << c.name;
            continue;
        }
        ASSERT_FALSE(presenter.log.empty()) << c.name;
        EXPECT_EQ(presenter.log.back(), presenter.at() + "panel " + *c.shown + " @topRight")
            << c.name;
    }
}

TEST_F(KnobHUDTests, TheIconIsTheControlsOrItsKindsAndMutedWhileAVolumeIsMuted) {
    scheduler.advance(1.0);  // past the targets' start
    const auto shown = [&](int id) {
        presenter.last.reset();
        report(id, Kind::push, true);
        return presenter.last.value_or(KnobHUDMessage{});
    };
    targets.last<RecordingTarget>(3)->fireIndicator(true);
    EXPECT_EQ(shown(3).icon, "speaker.wave.2.fill");
    EXPECT_TRUE(shown(3).isMuted);
    targets.last<RecordingTarget>(3)->fireIndicator(false);
    EXPECT_FALSE(shown(3).isMuted);
    EXPECT_EQ(shown(4).icon, "app:com.obsproject.obs-studio");
    EXPECT_FALSE(shown(4).isMuted);
    engine->modifyConfig([](AppConfig& config) { config.mappings[5].icon = "star.fill"; });
    EXPECT_EQ(shown(5).icon, "star.fill");
    EXPECT_EQ(shown(6).icon, std::nullopt);
    engine->banks().toggleShift();
    EXPECT_EQ(presenter.last->icon, std::nullopt);
}

// Both keys are read at each display, with the exact-match rule.
TEST_F(KnobHUDTests, TheStyleAndPositionAreReadAtEachChange) {
    defaults.setString("hud.style", "off");
    report(3, Kind::push, true);
    EXPECT_TRUE(presenter.log.empty());

    defaults.setString("hud.style", "menuBar");
    report(3, Kind::push, true);
    scheduler.advance(1.0);
    report(3, Kind::push, false);
    scheduler.advance(1.5);

    defaults.setString("hud.style", "Off");
    defaults.setString("hud.position", "bottomLeft");
    report(3, Kind::push, true);
    defaults.setString("hud.position", "nowhere");
    report(3, Kind::push, false);
    EXPECT_EQ(presenter.log,
              (Log{"0: title Speakers: On", "10: title Speakers: Off", "25: title (icon)",
                   "25: panel Speakers: On @bottomLeft", "25: panel Speakers: Off @topRight"}));
}

TEST(HUDPlacement, ThePanelSitsTwentyInsideTheAvailableAreaAtEachPlace) {
    const HUDPlacement::Rect area{100, 30, 1000, 700};
    const struct {
        HUDPosition position;
        int x;
        int y;
    } cases[] = {
        {HUDPosition::topLeft, 120, 50},      {HUDPosition::topCenter, 460, 50},
        {HUDPosition::topRight, 800, 50},     {HUDPosition::middleLeft, 120, 348},
        {HUDPosition::center, 460, 348},      {HUDPosition::middleRight, 800, 348},
        {HUDPosition::bottomLeft, 120, 646},  {HUDPosition::bottomCenter, 460, 646},
        {HUDPosition::bottomRight, 800, 646},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HUDPlacement::frame(area, c.position), (HUDPlacement::Rect{c.x, c.y, 280, 64}))
            << rawValue(c.position);
    }
}

}  // namespace
}  // namespace veldrin::test::knob_hud_tests
