#include "Veldrin/UI/Models/Displays/DAWDisplay.h"

#include <gtest/gtest.h>

#include "Support/DeviceManagerFixture.h"
#include "Support/FakeMidiSystem.h"
#include "VeldrinCore/Engine/EngineActivity.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Targets/Mackie/MackieControl.h"
#include "VeldrinCore/Targets/Mackie/MackieSurface.h"

namespace veldrin::test::daw_display_tests {
namespace {

using Lines = DAWDisplay::Lines;

struct RecordingPresenter : DAWDisplay::Presenter {
    void showLines(const Lines& lines) override { shown.push_back(lines); }
    void hideLines() override { ++hidden; }
    std::vector<Lines> shown;
    int hidden = 0;
};

// Twister slot 3 drives Logic; slot 4 the system volume.
struct DAWDisplayTests : ::testing::Test {
    DAWDisplayTests() {
        devices.make();
        for (const char* name : {"Twister", "KK"}) {
            devices.engine(name).modifyConfig([](AppConfig& config) {
                config.mappings[3].kind = TargetKind::daw;
                config.mappings[4].kind = TargetKind::systemVolume;
            });
        }
        display =
            std::make_unique<DAWDisplay>(*devices.manager, mackie, devices.scheduler, presenter);
    }
    // What Logic writes on a unit's display at `offset`.
    void write(int unit, std::uint8_t offset, const std::string& text) {
        Bytes body{0x00, 0x00,  0x66, static_cast<std::uint8_t>(unit == 0 ? 0x14 : 0x15),
                   0x12, offset};
        body.insert(body.end(), text.begin(), text.end());
        mackie.surface(unit).receivedSysEx(body);
    }
    void touch(const char* engine, int slot) {
        devices.engine(engine).activityReporter().reportActivity(slot, KnobActivity::Kind::turn);
    }
    static std::string padded(const std::string& text) {
        return text + std::string(56 - text.size(), ' ');
    }

    DeviceManagerFixture devices;
    FakeMidiSystem mackieMidi;
    MackieControl mackie{{mackieMidi, devices.scheduler, devices.defaults}};
    RecordingPresenter presenter;
    std::unique_ptr<DAWDisplay> display;
};

TEST_F(DAWDisplayTests, ADAWControlShowsEveryUnitsLinesUntilThreeSecondsAfterTheLast) {
    mackie.setExtenderCount(1);
    write(0, 0, "Vox");
    write(1, 56, "-12.0");
    touch("Twister", 4);
    devices.engine("Twister").banks().toggleShift();
    EXPECT_TRUE(presenter.shown.empty()) << "other kinds and events show nothing";

    touch("Twister", 3);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0],
              (Lines{{padded("Vox"), padded("")}, {padded(""), padded("-12.0")}}));
    devices.scheduler.advance(2.0);
    touch("KK", 3);
    write(0, 0, "Gtr");
    EXPECT_EQ(presenter.shown.back()[0][0], padded("Gtr")) << "follows the lines while shown";
    devices.scheduler.advance(2.9);
    EXPECT_TRUE(display->isShown());
    devices.scheduler.advance(0.1);
    EXPECT_FALSE(display->isShown());
    EXPECT_EQ(presenter.hidden, 1);

    const std::size_t count = presenter.shown.size();
    write(0, 0, "Bass");
    EXPECT_EQ(presenter.shown.size(), count) << "hidden: nothing redrawn";
}

TEST_F(DAWDisplayTests, AnEngineWatchedLaterIsFollowedToo) {
    devices.system.addDevice("Midi Fighter Twister", 1001);
    devices.system.notify();
    devices.scheduler.runDue();
    devices.system.addDevice("Midi Fighter Twister", 1002);
    devices.system.notify();
    devices.scheduler.runDue();
    ControlEngine& added = devices.engine("Twister 2");
    added.modifyConfig([](AppConfig& config) { config.mappings[3].kind = TargetKind::daw; });
    added.activityReporter().reportActivity(3, KnobActivity::Kind::push, true);
    EXPECT_TRUE(presenter.shown.empty());
    display->watch(added);
    added.activityReporter().reportActivity(3, KnobActivity::Kind::push, true);
    EXPECT_EQ(presenter.shown.size(), 1u);
}

}  // namespace
}  // namespace veldrin::test::daw_display_tests
