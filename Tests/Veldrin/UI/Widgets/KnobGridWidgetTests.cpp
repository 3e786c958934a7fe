#include "Veldrin/UI/KnobGridWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "Support/EngineFixture.h"
#include "Veldrin/UI/Models/FaceZoom.h"
#include "Veldrin/UI/Models/KnobClipboard.h"
#include "Veldrin/UI/Models/KnobSelection.h"
#include "Veldrin/UI/Models/LabelSources.h"
#include "Veldrin/UI/Models/PanelState.h"

namespace veldrin {
namespace {

// A Twister's first bank in a widget on screen (offscreen), with the window's objects.
struct Shown {
    test::EngineFixture f;
    ControlEngine& engine = f.make();
    PanelState panel{f.defaults, std::nullopt};
    KnobSelection selection{f.defaults, std::nullopt};
    FaceZoom zoom{f.defaults};
    LabelSources labels;
    GridHover hover;
    KnobClipboard clipboard;
    KnobGridModel model{{engine, panel, selection, zoom, labels}, 0};
    std::vector<int> flagged;
    int openings = 0;
    KnobGridWidget widget{{model, engine, hover, clipboard, f.defaults, {}, [this](int id) {
                               flagged.push_back(id);
                           }}};

    Shown() {
        model.openInspector = [this] { ++openings; };
        widget.resize(widget.sizeHint());
        widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
    }
    QPoint corner(int knob) const {
        const QRectF rect = *widget.cardRect(knob);
        return QPoint(static_cast<int>(rect.right() - 8), static_cast<int>(rect.top() + 8));
    }
    QPoint labelRow(int knob) const {
        const QRectF rect = *widget.cardRect(knob);
        return QPoint(static_cast<int>(rect.center().x()), static_cast<int>(rect.bottom() - 8));
    }
};

TEST(KnobGridWidget, TheCornerButtonLocksAndUnlocksTheSelectedFreeKnob) {
    Shown x;
    x.selection.setKnob(2);
    QTest::mouseClick(&x.widget, Qt::LeftButton, {}, x.corner(2));
    EXPECT_TRUE(x.engine.config().mapping(2).isLocked);
    x.f.scheduler.advance(5);
    QTest::mouseClick(&x.widget, Qt::LeftButton, {}, x.corner(2));
    EXPECT_FALSE(x.engine.config().mapping(2).isLocked);
    EXPECT_EQ(x.engine.config().mapping(2).kind, TargetKind::none);

    // A knob neither hovered nor selected offers no lock.
    QTest::mouseClick(&x.widget, Qt::LeftButton, {}, x.corner(5));
    EXPECT_FALSE(x.engine.config().mapping(5).isLocked);

    // Frames are recorded for the window's click monitor.
    EXPECT_EQ(x.hover.cardFrames().size(), 16u);
}

TEST(KnobGridWidget, TheLabelRowOpensTheControlsMenuAndANewTargetOpensItsSettings) {
    Shown x;
    QTest::mouseClick(&x.widget, Qt::LeftButton, {}, x.labelRow(1));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "controlsMenu");
    QAction* hue = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == "Hue") hue = action;
        if (action->text() == "Unassigned") {
            EXPECT_TRUE(action->isChecked());
        }
    }
    ASSERT_NE(hue, nullptr);
    hue->trigger();
    menu->close();

    EXPECT_EQ(x.engine.config().mapping(1).kind, TargetKind::hueLight);
    EXPECT_EQ(x.selection.knob().get(), 1);
    EXPECT_EQ(x.openings, 1);
    EXPECT_EQ(x.flagged, std::vector<int>{1});

    // A locked knob's label row opens nothing.
    KnobCardModel::perform(KnobCardModel::Command::lock, x.engine, 3, x.clipboard, {});
    QTest::mouseClick(&x.widget, Qt::LeftButton, {}, x.labelRow(3));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace
}  // namespace veldrin

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
