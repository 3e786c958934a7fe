#include "Veldrin/UI/Inspector/ShortcutChooserWidget.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "Support/EngineFixture.h"
#include "Support/FakeProcessRunner.h"
#include "Veldrin/UI/Inspector/ChooserPictures.h"
#include "Veldrin/UI/Inspector/ChooserWarning.h"
#include "Veldrin/UI/Inspector/InspectorRowHost.h"
#include "VeldrinCore/Targets/Local/ShortcutLibrary.h"

namespace veldrin {
namespace {

class ShortcutChooserWidgetTest : public ::testing::Test {
  protected:
    ShortcutChooserWidgetTest() { engine = &fixture.make(); }

    CapturedField<std::string> shortcut(std::int64_t layerID = 9) {
        return CapturedField<std::string>::member(CapturedMapping(*engine, layerID),
                                                  &EncoderMapping::parameter);
    }
    std::string stored(std::int64_t layerID = 9) const {
        return engine->config().mapping(layerID).parameter;
    }
    // The Shortcuts tool lists `folders`, then the unfiled shortcuts, then each folder's.
    void answerLoad(const std::string& folders, const std::string& unfiled,
                    const std::vector<std::string>& each = {}) {
        processes.exit(processes.count() - 1, 0, folders);
        processes.exit(processes.count() - 1, 0, unfiled);
        for (const auto& listing : each) processes.exit(processes.count() - 1, 0, listing);
    }

    test::EngineFixture fixture;
    ControlEngine* engine = nullptr;
    test::FakeProcessRunner processes{fixture.scheduler};
    ShortcutLibrary library{processes, ShortcutLibrary::kTool, "en_US"};
    ShortcutChooserWidget* chooser = new ShortcutChooserWidget(library);
    test::InspectorRowHost host{"Shortcut", chooser};
};

TEST_F(ShortcutChooserWidgetTest, TypingWritesTheNameIntoTheFieldWhereTypingBegan) {
    chooser->setField(shortcut(9), "Choose a shortcut", true);
    host.show();
    test::settleWidgets();
    EXPECT_EQ(processes.count(), 1u) << "coming on screen reads the library";
    answerLoad("Home", "Morning", {"Lights"});

    chooser->field()->setFocus();
    QTest::keyClicks(chooser->field(), "Li");
    EXPECT_EQ(stored(9), "Li");
    EXPECT_TRUE(chooser->warning()->isVisible());
    EXPECT_EQ(chooser->warning()->text(), "No shortcut with this name");
    chooser->setField(shortcut(10), "Choose a shortcut", true);  // a redraw mid-typing
    QTest::keyClicks(chooser->field(), "ghts");
    EXPECT_EQ(stored(9), "Lights");
    EXPECT_EQ(stored(10), "");
    EXPECT_FALSE(chooser->warning()->isVisible());
}

TEST_F(ShortcutChooserWidgetTest, TheListMenuTicksTheFolderHoldingTheName) {
    CapturedMapping(*engine, 9).modify([](EncoderMapping& m) { m.parameter = "Lights"; });
    chooser->setField(shortcut(9), "Choose a shortcut", true);
    host.show();
    answerLoad("Home\nWork", "Morning\nEvening", {"Lights\nMovie", "Build"});
    EXPECT_EQ(chooser->field()->text(), "Lights");
    EXPECT_EQ(chooser->listButton()->toolTip(), "Choose from your shortcuts");

    chooser->showMenu();
    QMenu* menu = chooser->menu();
    ASSERT_TRUE(menu->isVisible());
    QAction* home = test::findAction(menu, "Home");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->isChecked());
    EXPECT_FALSE(test::findAction(menu, "Work")->isChecked());
    QMenu* folder = test::openSubmenu(menu, "Home");
    test::savePicture(test::screenPicture(chooser, {menu, folder}), "shortcut-chooser-menu");
    test::findAction(menu, "Build")->trigger();
    menu->hide();
    EXPECT_EQ(stored(), "Build");
    EXPECT_EQ(chooser->field()->text(), "Build");
}

TEST_F(ShortcutChooserWidgetTest, OnThisSystemTheMenuCarriesTheLibrarysNote) {
    chooser->setField(shortcut(9), "Choose a shortcut", true);
    host.show();
    processes.failToStart(0, "No such file");
    processes.failToStart(1, "No such file");
    chooser->field()->setFocus();
    QTest::keyClicks(chooser->field(), "Morning");
    EXPECT_EQ(stored(), "Morning") << "a typed name works";
    chooser->showMenu();
    QAction* note =
        test::findAction(chooser->menu(), "There's no Shortcuts app on Linux to run shortcuts");
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isEnabled());
    test::savePicture(test::screenPicture(chooser, {chooser->menu()}), "shortcut-chooser-linux");
    chooser->menu()->hide();
}

}  // namespace
}  // namespace veldrin
