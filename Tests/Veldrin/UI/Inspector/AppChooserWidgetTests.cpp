#include "Veldrin/UI/Inspector/AppChooserWidget.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "Support/EngineFixture.h"
#include "Support/FakeWorkspace.h"
#include "Veldrin/UI/Inspector/AppChooserDialog.h"
#include "Veldrin/UI/Inspector/ChooserPictures.h"
#include "Veldrin/UI/Inspector/InspectorRowHost.h"

namespace veldrin {
namespace {

class AppChooserWidgetTest : public ::testing::Test {
  protected:
    AppChooserWidgetTest() {
        engine = &fixture.make();
        workspace.names = {{"org.example.Editor.desktop", "Editor.app"},
                           {"org.example.Player.desktop", "Player"},
                           {"org.example.Mail.desktop", "Mail"}};
        workspace.icons = {{"org.example.Editor.desktop", "accessories-text-editor"}};
    }
    // The app a press opens: the payload of layer 2's press action.
    CapturedField<std::string> pressApp(std::int64_t layerID = 2) {
        return CapturedField<std::string>(
            CapturedMapping(*engine, layerID),
            [](const EncoderMapping& m) {
                const auto* app = std::get_if<GestureAction::OpenApp>(&m.pressAction.value);
                return app ? app->bundleIdentifier : std::string();
            },
            [](EncoderMapping& m, const std::string& id) {
                m.pressAction = GestureAction::openApp(id);
            });
    }
    std::string openedApp(std::int64_t layerID = 2) const {
        const auto& action = engine->config().mapping(layerID).pressAction;
        const auto* app = std::get_if<GestureAction::OpenApp>(&action.value);
        return app ? app->bundleIdentifier : std::string();
    }

    test::EngineFixture fixture;
    ControlEngine* engine = nullptr;
    test::FakeWorkspace workspace;
    AppChooserWidget* chooser = new AppChooserWidget(workspace);
    test::InspectorRowHost host{"Opens", chooser};
};

TEST_F(AppChooserWidgetTest, ShowsTheAppOrNotFoundAndTheRightButton) {
    chooser->setField(pressApp());
    host.show();
    test::settleWidgets();
    EXPECT_FALSE(chooser->nameLabel()->isVisible());
    EXPECT_FALSE(chooser->notFound()->isVisible());
    EXPECT_EQ(chooser->button()->text(), "Choose…");

    CapturedMapping(*engine, 2).modify([](EncoderMapping& m) {
        m.pressAction = GestureAction::openApp("org.example.Editor.desktop");
    });
    EXPECT_TRUE(chooser->nameLabel()->isVisible());
    EXPECT_EQ(chooser->nameLabel()->text(), "Editor");
    EXPECT_EQ(chooser->button()->text(), "Change…");
    test::savePicture(test::screenPicture(chooser, {}), "app-chooser-found");

    CapturedMapping(*engine, 2).modify([](EncoderMapping& m) {
        m.pressAction = GestureAction::openApp("org.example.Gone.desktop");
    });
    EXPECT_TRUE(chooser->notFound()->isVisible());
    EXPECT_EQ(chooser->notFound()->toolTip(), "org.example.Gone.desktop");
    EXPECT_FALSE(chooser->nameLabel()->isVisible());
    test::savePicture(test::screenPicture(chooser, {}), "app-chooser-not-found");
}

TEST_F(AppChooserWidgetTest, ThePanelOpensWithoutBlockingAndWritesItsChoiceWhereItOpened) {
    chooser->setField(pressApp(2));
    host.show();
    chooser->button()->click();  // returns at once: the panel runs in the app's own loop
    AppChooserDialog* panel = chooser->openPanel();
    ASSERT_NE(panel, nullptr);
    test::settleWidgets();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), "Choose an App");
    EXPECT_EQ(panel->chooseButton()->text(), "Choose");
    EXPECT_FALSE(panel->chooseButton()->isEnabled()) << "nothing selected yet";
    ASSERT_EQ(panel->list()->count(), 3);
    EXPECT_EQ(panel->list()->item(0)->text(), "Editor");
    EXPECT_EQ(panel->list()->item(1)->text(), "Mail");
    test::savePicture(test::screenPicture(panel, {}), "app-chooser-panel");

    chooser->setField(pressApp(3));  // the inspector moved on meanwhile
    panel->list()->setCurrentRow(2);
    panel->chooseButton()->click();
    test::settleWidgets();
    EXPECT_EQ(openedApp(2), "org.example.Player.desktop");
    EXPECT_EQ(openedApp(3), "");
    EXPECT_EQ(chooser->openPanel(), nullptr) << "the panel is gone";
}

TEST_F(AppChooserWidgetTest, CancellingKeepsTheApp) {
    CapturedMapping(*engine, 2).modify([](EncoderMapping& m) {
        m.pressAction = GestureAction::openApp("org.example.Mail.desktop");
    });
    chooser->setField(pressApp());
    host.show();
    chooser->button()->click();
    AppChooserDialog* panel = chooser->openPanel();
    ASSERT_NE(panel, nullptr);
    panel->list()->setCurrentRow(0);
    panel->reject();
    test::settleWidgets();
    EXPECT_EQ(openedApp(), "org.example.Mail.desktop");
}

}  // namespace
}  // namespace veldrin
