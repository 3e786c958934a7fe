#include "Veldrin/UI/Inspector/UAChannelChooserWidget.h"

#include <gtest/gtest.h>

#include <QFormLayout>
#include <QMenu>

#include "Support/EngineFixture.h"
#include "Support/UAConsoleFixture.h"
#include "Veldrin/UI/Inspector/ChooserPictures.h"
#include "Veldrin/UI/Inspector/ChooserPopUpButton.h"
#include "Veldrin/UI/Inspector/InspectorRowHost.h"
#include "Veldrin/UI/Inspector/UAControlPickerWidget.h"

namespace veldrin {
namespace {

using test::uaChannel;
using Kind = UAChannel::Kind;

const std::string kMic = "/devices/0/inputs/0";

std::vector<UAChannel> channels() {
    UAChannel mic = uaChannel(kMic, "Mic 1", Kind::input, "Apollo Twin");
    mic.sends = {"AUX 1", "AUX 2"};
    mic.hasPreamp = true;
    mic.preampSwitches = {"LowCut", "HiZ"};
    mic.inserts = {UAInsert{0, "LA-2A", {{0, "Power"}, {1, "Peak Reduction"}, {2, "Gain"}}}};
    return {
        mic,
        uaChannel("/devices/0/inputs/1", "Guitar & Bass", Kind::input, "Apollo Twin"),
        uaChannel("/devices/0/inputs/2", "Talkback", Kind::input, "Apollo Twin", true),
        uaChannel("/devices/0/auxs/0", "Plate", Kind::aux, "Apollo Twin"),
        uaChannel("/devices/0/outputs/4", "Monitor", Kind::monitor, "Apollo Twin"),
        uaChannel("/devices/1/inputs/0", "Synth", Kind::input, "Arrow"),
    };
}

class UAConsoleWidgetsTest : public ::testing::Test {
  protected:
    UAConsoleWidgetsTest() : console(fixture.scheduler, fixture.defaults, channels()) {
        engine = &fixture.make();
        CapturedMapping(*engine, 5).modify([](EncoderMapping& m) {
            m.kind = TargetKind::uaConsole;
            m.parameter = kMic;
            m.uaTurn = "FaderLevelTapered";
            m.uaPush = "/devices/1/inputs/0/Mute";
        });
    }

    test::EngineFixture fixture;
    test::UAConsoleFixture console;
    ControlEngine* engine = nullptr;
};

TEST_F(UAConsoleWidgetsTest, TheChannelMenuGroupsByInterfaceAndKind) {
    auto* chooser = new UAChannelChooserWidget(console.catalog);
    chooser->setMapping(CapturedMapping(*engine, 5));
    test::InspectorRowHost host("Channel", chooser);
    host.show();
    test::settleWidgets();
    EXPECT_EQ(chooser->button()->title(), "Mic 1");

    chooser->button()->showPopUp();
    QMenu* menu = chooser->button()->popUpMenu();
    ASSERT_TRUE(menu->isVisible());
    QStringList sections;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() && !action->text().isEmpty()) sections << action->text();
    }
    EXPECT_EQ(sections,
              (QStringList{"Apollo Twin · Inputs", "Apollo Twin · Aux", "Apollo Twin · Monitor",
                           "Apollo Twin · Hidden in Console", "Arrow · Inputs"}));
    test::savePicture(test::screenPicture(chooser, {menu}), "ua-channel-menu");

    test::findAction(menu, "Guitar && Bass")->trigger();
    menu->hide();
    const EncoderMapping m = engine->config().mapping(5);
    EXPECT_EQ(m.parameter, "/devices/0/inputs/1");
    EXPECT_EQ(m.uaPush, "Mute") << "another channel's switch becomes the default";
    EXPECT_EQ(chooser->button()->title(), "Guitar & Bass");
}

TEST_F(UAConsoleWidgetsTest, TheControlPickersShowGroupsAndAnotherChannelsSwitch) {
    const UAChannel mic = channels().front();
    auto* turn = new UAControlPickerWidget(console.catalog);
    turn->setPicker(
        "Turn",
        CapturedField<std::string>::member(CapturedMapping(*engine, 5), &EncoderMapping::uaTurn),
        mic.turnOptions(), mic);
    auto* push = new UAControlPickerWidget(console.catalog);
    push->setPicker(
        "Push",
        CapturedField<std::string>::member(CapturedMapping(*engine, 5), &EncoderMapping::uaPush),
        mic.pushOptions(), mic);
    auto* both = new QWidget;
    auto* form = new QFormLayout(both);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow("Turn", turn);
    form->addRow("Push", push);
    test::InspectorRowHost host("", both);
    host.show();
    test::settleWidgets();
    EXPECT_EQ(turn->button()->title(), "Fader");
    EXPECT_EQ(push->button()->title(), "Synth · Mute");
    EXPECT_LT(turn->button()->width(), 200) << "the picker keeps its own size";
    EXPECT_EQ(turn->button()->shownTitle(), "Fader") << "its own size fits its title";

    turn->button()->showPopUp();
    QMenu* turnMenu = turn->button()->popUpMenu();
    QMenu* preamp = test::openSubmenu(turnMenu, "LA-2A");
    ASSERT_NE(preamp, nullptr);
    test::savePicture(test::screenPicture(turn, {turnMenu, preamp}), "ua-turn-picker-menu");
    turnMenu->hide();

    push->button()->showPopUp();
    QMenu* pushMenu = push->button()->popUpMenu();
    QAction* other = test::findAction(pushMenu, "Synth · Mute");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->isChecked());
    test::savePicture(test::screenPicture(push, {pushMenu}), "ua-push-picker-menu");
    test::findAction(pushMenu, "Solo")->trigger();
    pushMenu->hide();
    EXPECT_EQ(engine->config().mapping(5).uaPush, "Solo");
    EXPECT_EQ(push->button()->title(), "Solo");
}

}  // namespace
}  // namespace veldrin
