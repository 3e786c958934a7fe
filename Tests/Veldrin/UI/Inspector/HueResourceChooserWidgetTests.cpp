#include "Veldrin/UI/Inspector/HueResourceChooserWidget.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "Support/EngineFixture.h"
#include "Support/FakeHttpClient.h"
#include "Support/FakeServiceBrowser.h"
#include "Support/InMemoryStore.h"
#include "Support/PairedHueBridge.h"
#include "Veldrin/UI/Inspector/ChooserPictures.h"
#include "Veldrin/UI/Inspector/ChooserPopUpButton.h"
#include "Veldrin/UI/Inspector/ChooserSpinner.h"
#include "Veldrin/UI/Inspector/InspectorRowHost.h"
#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"

namespace veldrin {
namespace {

constexpr const char* kLights = R"({"1":{"name":"Ceiling","type":"Dimmable light"},
                                    "2":{"name":"Lamp 10","type":"Color light"},
                                    "3":{"name":"Lamp 2","type":"Dimmable light"},
                                    "4":{"name":"Attic","type":"Dimmable light"},
                                    "5":{"name":"Desk & Shelf","type":"Color light"}})";
constexpr const char* kGroups = R"({"7":{"name":"Kitchen","type":"Room","lights":["1","2"]},
                                    "8":{"name":"Den","type":"Room","lights":["3","5"]},
                                    "9":{"name":"Upstairs","type":"Zone","lights":["3","4"]}})";

class HueResourceChooserWidgetTest : public ::testing::Test {
  protected:
    HueResourceChooserWidgetTest() {
        AppConfig config;
        config.network = test::pairedHueBridge();
        engine = &fixture.make(config);
    }
    CapturedField<std::string> parameter(std::int64_t layerID = 3) {
        return CapturedField<std::string>::member(CapturedMapping(*engine, layerID),
                                                  &EncoderMapping::parameter);
    }
    void answerLoad() {
        const PeerCertificate bridge{"f00d", "001788fffe123456"};
        ASSERT_TRUE(http.presentCertificate(http.count() - 1, bridge));
        http.respond(http.count() - 1, 200, kLights);
        ASSERT_TRUE(http.presentCertificate(http.count() - 1, bridge));
        http.respond(http.count() - 1, 200, kGroups);
    }

    test::EngineFixture fixture;
    ControlEngine* engine = nullptr;
    test::FakeHttpClient http{fixture.scheduler};
    test::FakeServiceBrowser browser;
    test::InMemoryStore defaults;
    HueBridgeClient hue{{http, browser, fixture.scheduler, defaults, "Studio"}};
    int settingsOpened = 0;
    HueResourceChooserWidget* chooser =
        new HueResourceChooserWidget(hue, [this] { ++settingsOpened; });
    test::InspectorRowHost host{"Light", chooser};
};

TEST_F(HueResourceChooserWidgetTest, WithoutABridgeItPromptsToConnectOne) {
    engine->modifyConfig([](AppConfig& config) { config.network = {}; });
    chooser->setField(parameter());
    host.show();
    test::settleWidgets();
    EXPECT_FALSE(chooser->button()->isVisible());
    ASSERT_TRUE(chooser->connectButton()->isVisible());
    EXPECT_EQ(chooser->connectButton()->text(), "Connect Hue Bridge…");
    EXPECT_EQ(http.count(), 0u) << "nothing to load from";
    chooser->connectButton()->click();
    EXPECT_EQ(settingsOpened, 1);
    test::savePicture(test::screenPicture(chooser, {}), "hue-chooser-not-paired");
}

TEST_F(HueResourceChooserWidgetTest, ShowingLoadsAndTheMenuWritesTheFieldItOpenedFor) {
    chooser->setField(parameter(3));
    host.show();
    test::settleWidgets();
    ASSERT_EQ(http.count(), 1u) << "coming on screen loads the bridge's resources";
    EXPECT_TRUE(chooser->spinner()->isVisible());
    answerLoad();
    EXPECT_FALSE(chooser->spinner()->isVisible());
    EXPECT_EQ(chooser->button()->title(), "Choose a light, room or zone…");

    chooser->button()->showPopUp();
    QMenu* menu = chooser->button()->popUpMenu();
    ASSERT_TRUE(menu->isVisible());
    QMenu* den = test::openSubmenu(menu, "Den");
    ASSERT_NE(den, nullptr);
    test::savePicture(test::screenPicture(chooser, {menu, den}), "hue-chooser-menu");

    chooser->setField(parameter(4));  // the inspector moves on while the menu is open
    QAction* shelf = test::findAction(menu, "Desk && Shelf");
    ASSERT_NE(shelf, nullptr);
    shelf->trigger();
    EXPECT_EQ(engine->config().mapping(3).parameter, "5");
    EXPECT_EQ(engine->config().mapping(4).parameter, "");
    menu->hide();

    chooser->setField(parameter(3));
    EXPECT_EQ(chooser->button()->title(), "Den · Desk & Shelf");
    chooser->button()->showPopUp();
    EXPECT_EQ(menu->actions().front()->text(), "✓ Den");
    menu->hide();
}

TEST_F(HueResourceChooserWidgetTest, ALongNameIsCutInTheMiddleAndAnErrorShowsOrange) {
    engine->modifyConfig([](AppConfig& config) {
        EncoderMapping mapping = config.mapping(3);
        mapping.parameter = "group:1234567890123456789012345678901234567890";
        config.setMapping(mapping);
    });
    chooser->setField(parameter(3));
    host.show();
    test::settleWidgets();
    http.fail(http.count() - 1, TransportError::Kind::timedOut, "Timed out.");
    http.fail(http.count() - 1, TransportError::Kind::timedOut, "Timed out.");
    test::settleWidgets();
    const QString shown = chooser->button()->shownTitle();
    EXPECT_TRUE(shown.startsWith("Group 123")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("7890")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    bool errorShown = false;
    for (QLabel* label : chooser->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty() &&
            label->text().toStdString() == *hue.resourcesError.get()) {
            errorShown = true;
        }
    }
    EXPECT_TRUE(errorShown);
    test::savePicture(test::screenPicture(chooser, {}), "hue-chooser-error");
}

}  // namespace
}  // namespace veldrin
