#include "Veldrin/UI/Inspector/UALearnRowWidget.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "Support/EngineFixture.h"
#include "Support/UAConsoleFixture.h"
#include "Veldrin/UI/Inspector/ChooserPictures.h"
#include "Veldrin/UI/Inspector/ChooserSpinner.h"
#include "Veldrin/UI/Inspector/InspectorRowHost.h"
#include "VeldrinCore/Targets/UA/UALearnWriter.h"

namespace veldrin {
namespace {

using test::uaChannel;
const std::string kMic = "/devices/0/inputs/0";

class UALearnRowWidgetTest : public ::testing::Test {
  protected:
    explicit UALearnRowWidgetTest(bool withChannels = true)
        : console(fixture.scheduler, fixture.defaults,
                  withChannels
                      ? std::vector<UAChannel>{uaChannel(kMic, "Mic 1", UAChannel::Kind::input)}
                      : std::vector<UAChannel>{}) {
        engine = &fixture.make();
    }
    void move(const std::string& path, const Json& value) {
        console.engine.setValue(path, value);
        console.settle();
    }
    // The row as drawn now, for the picture of its states.
    QImage picture() {
        test::settleWidgets();
        host->fit();
        test::settleWidgets();
        return host->window->grab().toImage();
    }

    test::EngineFixture fixture;
    test::UAConsoleFixture console;
    ControlEngine* engine = nullptr;
    UALearnWriter writer{console.session, console.catalog, [] { return nullptr; }};
    UALearnRowWidget* row = new UALearnRowWidget(console.session, writer, console.catalog);
    std::unique_ptr<test::InspectorRowHost> host =
        std::make_unique<test::InspectorRowHost>("", row);
};

QImage stacked(const std::vector<QImage>& images) {
    int height = 0;
    int width = 0;
    for (const auto& image : images) {
        height += image.height() + 2;
        width = std::max(width, image.width());
    }
    QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    int y = 0;
    for (const auto& image : images) {
        painter.drawImage(0, y, image);
        y += image.height() + 2;
    }
    return sheet;
}

TEST_F(UALearnRowWidgetTest, TheRowFollowsARunFromLearnToDone) {
    row->setControl(CapturedMapping(*engine, 5));
    host->show();
    std::vector<QImage> states{picture()};
    EXPECT_EQ(row->caption()->text(), "Click Learn, then move a control in Console");
    EXPECT_TRUE(row->learnButton()->isVisible());
    EXPECT_FALSE(row->doneButton()->isVisible());

    row->learnButton()->click();
    console.settle();
    // Console's values as the run starts: recorded, not learned.
    move(kMic + "/FaderLevelTapered", 0.5);
    move(kMic + "/Mute", false);
    states.push_back(picture());
    EXPECT_EQ(row->caption()->text(), "Getting ready…");
    EXPECT_TRUE(row->spinner()->isVisible());
    EXPECT_TRUE(row->doneButton()->isVisible());
    EXPECT_FALSE(row->learnButton()->isVisible());

    fixture.scheduler.advance(UALearnSession::kReadyDelay);
    states.push_back(picture());
    EXPECT_EQ(row->caption()->text(), "Now move a level or click a switch in Console…");

    move(kMic + "/FaderLevelTapered", 0.8);
    states.push_back(picture());
    EXPECT_EQ(row->caption()->text(), "Learned Mic 1 · Fader. Move a switch too, or click Done.");

    row->doneButton()->click();
    EXPECT_TRUE(row->learnButton()->isVisible());
    EXPECT_EQ(*console.session.slot(), std::nullopt);
    test::savePicture(stacked(states), "ua-learn-row-states");
}

TEST_F(UALearnRowWidgetTest, AnotherControlOrHidingEndsOnlyTheRowsOwnRun) {
    row->setControl(CapturedMapping(*engine, 5));
    host->show();
    row->learnButton()->click();
    row->setControl(CapturedMapping(*engine, 6));
    EXPECT_EQ(*console.session.slot(), std::nullopt) << "the inspector moved to another control";

    UALearnRow(console.session, writer, console.catalog, CapturedMapping(*engine, 7)).learn();
    row->setControl(CapturedMapping(*engine, 5));
    host->window->hide();
    EXPECT_EQ(*console.session.slot(), 7) << "not this row's run";

    host->show();
    row->setControl(CapturedMapping(*engine, 7));
    EXPECT_TRUE(row->doneButton()->isVisible());
    host->window->hide();
    EXPECT_EQ(*console.session.slot(), std::nullopt);
}

class UALearnRowWithoutConsoleTest : public UALearnRowWidgetTest {
  protected:
    UALearnRowWithoutConsoleTest() : UALearnRowWidgetTest(false) {}
};

TEST_F(UALearnRowWithoutConsoleTest, LearnIsDisabledAndTheCaptionSaysWhy) {
    row->setControl(CapturedMapping(*engine, 5));
    host->show();
    EXPECT_FALSE(row->learnButton()->isEnabled());
    EXPECT_EQ(row->caption()->text(), "Needs UAD Console running");
    test::savePicture(picture(), "ua-learn-row-no-console");
}

}  // namespace
}  // namespace veldrin
