#include "Veldrin/UI/Dashboard/KnobGridWidget.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPaintEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <limits>

#include "Support/EngineFixture.h"
#include "Support/FaceBoxLayout.h"
#include "Support/RecordingTarget.h"
#include "Veldrin/UI/Models/Common/ColorContrast.h"
#include "Veldrin/UI/Models/Common/LabelSources.h"
#include "Veldrin/UI/Models/Dashboard/FaceZoom.h"
#include "Veldrin/UI/Models/Dashboard/KnobClipboard.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "Veldrin/UI/Shell/AppearanceApplier.h"
#include "VeldrinCore/Drivers/ControllerEvent.h"

namespace veldrin {
namespace {

// A Twister's first bank in a widget on screen (offscreen), with the window's objects.
struct Shown {
    test::EngineFixture f;
    ControlEngine& engine;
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

    explicit Shown(const AppConfig& config = {},
                   ControllerLayout layout = ControllerLayout::twister())
        : engine(f.make(config, true, std::move(layout))) {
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

    // Linux has no Shortcuts app: the entry is there, disabled, saying why.
    QTest::mouseClick(&x.widget, Qt::LeftButton, {}, x.labelRow(2));
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* shortcut = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == "Shortcut (Not on Linux)") shortcut = action;
    }
    ASSERT_NE(shortcut, nullptr);
    EXPECT_FALSE(shortcut->isEnabled());
    EXPECT_NE(shortcut->toolTip().indexOf("Linux has none"), -1);
    menu->close();

    // A locked knob's label row opens nothing.
    KnobCardModel::perform(KnobCardModel::Command::lock, x.engine, 3, x.clipboard, {});
    QTest::mouseClick(&x.widget, Qt::LeftButton, {}, x.labelRow(3));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The card's context menu offers the label colours as swatches: "None", "Off" and the named
// colours, each row with its 12-point swatch, the current one ticked.
// Opens the context menu of the card of `knob` and returns its "Label Color" submenu.
QMenu* labelColorMenu(KnobGridWidget& widget, int knob) {
    const QPoint center = widget.cardRect(knob)->center().toPoint();
    QContextMenuEvent event(QContextMenuEvent::Mouse, center, widget.mapToGlobal(center));
    QApplication::sendEvent(&widget, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == "Label Color") return action->menu();
    }
    return nullptr;
}

TEST(KnobGridWidget, TheLabelColorMenuShowsASwatchOnEveryRow) {
    AppConfig config;
    EncoderMapping mapping = config.mapping(2);
    mapping.kind = TargetKind::systemVolume;
    mapping.offColor = 0;
    config.setMapping(mapping);
    Shown x(config);
    QMenu* colors = labelColorMenu(x.widget, 2);
    ASSERT_NE(colors, nullptr);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());

    const QList<QAction*> rows = colors->actions();
    ASSERT_EQ(rows.size(), 2 + static_cast<qsizetype>(TwisterColorWheel::named.size()));
    EXPECT_EQ(rows[0]->text(), "None");
    EXPECT_EQ(rows[1]->text(), "Off");
    EXPECT_TRUE(rows[1]->isChecked()) << "the current colour is ticked";
    for (const QAction* row : rows) {
        EXPECT_FALSE(row->icon().isNull()) << row->text().toStdString() << " has no swatch";
        EXPECT_TRUE(row->icon().availableSizes().contains(QSize(12, 12)))
            << row->text().toStdString();
    }
    // The swatches keep their colours: "Off" is a black disc, a named colour a disc of it.
    const QImage off = rows[1]->icon().pixmap(QSize(12, 12), 1.0).toImage();
    EXPECT_EQ(off.pixelColor(6, 6), QColor(Qt::black));
    const QImage named = rows[2]->icon().pixmap(QSize(12, 12), 1.0).toImage();
    EXPECT_GT(named.pixelColor(6, 6).saturation(), 150) << rows[2]->text().toStdString();

    rows[3]->trigger();
    menu->close();
    EXPECT_EQ(x.engine.config().mapping(2).offColor, TwisterColorWheel::named[1].value);

    // Pictures of the menu in both looks, for a look by eye.
    const QPalette original = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? AppearanceApplier::darkPalette()
                                      : AppearanceApplier::lightPalette());
        QMenu* shown = labelColorMenu(x.widget, 2);
        ASSERT_NE(shown, nullptr);
        shown->adjustSize();
        QDir().mkpath(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR));
        shown->grab().save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/label-color-menu-") +
                           (dark ? "dark" : "light") + ".png");
        QApplication::activePopupWidget()->close();
    }
    QApplication::setPalette(original);
}

EncoderMapping mappingOf(std::int64_t id, TargetKind kind, bool locked = false,
                         std::string name = {}) {
    EncoderMapping mapping = AppConfig().mapping(id);
    mapping.kind = kind;
    mapping.isLocked = locked;
    mapping.name = std::move(name);
    return mapping;
}

AppConfig configOf(const std::vector<EncoderMapping>& mappings) {
    AppConfig config;
    for (const auto& mapping : mappings) config.setMapping(mapping);
    return config;
}

using test::facePlace;

// A controller face of 4 controls per bank: a roomy knob, a small knob, a pad and a fader of
// light segments, a screen and two bank buttons.
ControllerLayout faceLayout() {
    auto layout =
        test::faceBoxLayout({ControlKind::knobWithRing, ControlKind::knobWithRing, ControlKind::pad,
                             ControlKind::fader},
                            Face{500, 200, 10, {facePlace(300, 20, 100, 40, "horizontal")}});
    layout.places =
        std::vector<Place>{facePlace(10, 20, 60, 60), facePlace(100, 30, 25, 25),
                           facePlace(150, 110, 30, 30), facePlace(420, 20, 20, 150, "vertical", 8)};
    layout.bankButtonPlaces =
        std::vector<Place>{facePlace(10, 170, 30, 15), facePlace(50, 170, 30, 15)};
    return layout;
}

std::string text(QAccessibleInterface* card, QAccessible::Text which) {
    return card->text(which).toStdString();
}

TEST(KnobGridWidget, EveryCardIsAnAccessibleButtonNamedByBankAndKnob) {
    Shown x(
        configOf({mappingOf(3, TargetKind::none, true, "Mixer"),
                  mappingOf(4, TargetKind::none, true), mappingOf(2, TargetKind::systemVolume)}));
    x.f.driver->send(ControllerEvent::Turned{2, 64});
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&x.widget);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->childCount(), 16);

    struct Case {
        int knob;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {0, "Bank 1, knob 1", "Unassigned"},
        {3, "Bank 1, knob 4", "Locked, used by Mixer"},
        {4, "Bank 1, knob 5", "Locked"},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* card = grid->child(c.knob);
        ASSERT_NE(card, nullptr) << c.name;
        EXPECT_EQ(card->role(), QAccessible::Button) << c.name;
        EXPECT_EQ(text(card, QAccessible::Name), c.name);
        EXPECT_EQ(text(card, QAccessible::Value), c.value) << c.name;
        EXPECT_EQ(card->parent(), grid) << c.name;
        EXPECT_EQ(grid->indexOfChild(card), c.knob) << c.name;
    }
    const std::string value = text(grid->child(2), QAccessible::Value);
    EXPECT_NE(value.find("50 percent"), std::string::npos) << value;
    EXPECT_EQ(value.find(", , "), std::string::npos) << value;

    // The card under a point, and the selected one.
    const QRectF rect = *x.widget.cardRect(5);
    EXPECT_EQ(grid->childAt(x.widget.mapToGlobal(rect.center().toPoint()).x(),
                            x.widget.mapToGlobal(rect.center().toPoint()).y()),
              grid->child(5));
    x.selection.setKnob(5);
    EXPECT_TRUE(grid->child(5)->state().selected);
    EXPECT_FALSE(grid->child(6)->state().selected);

    // With the inspector editing the Shift layer, the selected card is knob 6's Shift layer
    // (id 261), which names the same bank and knob.
    x.panel.setInspector(true);
    x.selection.setEditsShift(true);
    EXPECT_EQ(x.widget.cardModel(5).mapping().id, 261);
    EXPECT_EQ(text(grid->child(5), QAccessible::Name), "Bank 1, knob 6");
}

TEST(KnobGridWidget, AccessibilityActionsDoOnlyWhatApplies) {
    Shown x(
        configOf({mappingOf(2, TargetKind::systemVolume), mappingOf(3, TargetKind::none, true)}));
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&x.widget);
    ASSERT_NE(grid, nullptr);
    QAccessibleActionInterface* assigned = grid->child(2)->actionInterface();
    ASSERT_NE(assigned, nullptr);
    EXPECT_EQ(assigned->actionNames(),
              (QStringList{"Edit settings", "Lock", "Copy settings", "Paste settings"}));

    // "Lock" on an assigned knob changes nothing; "Paste settings" with nothing copied neither.
    const AppConfig before = x.engine.config();
    assigned->doAction("Lock");
    assigned->doAction("Paste settings");
    EXPECT_EQ(x.engine.config(), before);

    // On a free knob it locks; on a locked knob the action is "Unlock".
    grid->child(1)->actionInterface()->doAction("Lock");
    EXPECT_TRUE(x.engine.config().mapping(1).isLocked);
    QAccessibleActionInterface* locked = grid->child(3)->actionInterface();
    EXPECT_EQ(locked->actionNames().at(1).toStdString(), "Unlock");
    locked->doAction("Unlock");
    EXPECT_FALSE(x.engine.config().mapping(3).isLocked);

    // Copy, then paste onto another knob; "Edit settings" selects and opens.
    assigned->doAction("Copy settings");
    grid->child(6)->actionInterface()->doAction("Paste settings");
    EXPECT_EQ(x.engine.config().mapping(6).kind, TargetKind::systemVolume);
    grid->child(7)->actionInterface()->doAction("Edit settings");
    EXPECT_EQ(x.selection.knob().get(), 7);
    EXPECT_EQ(x.openings, 1);
}

TEST(KnobGridWidget, TheTouchBorderSnapsOnAndFadesOff) {
    Shown x;
    double now = 100;
    x.widget.setClock([&now] { return now; });
    EXPECT_EQ(x.widget.touchStrength(3), 0);

    x.f.driver->send(ControllerEvent::Turned{3, 10});
    ASSERT_EQ(*x.engine.touchedSlot(), 3);
    EXPECT_EQ(x.widget.touchStrength(3), 0);
    now += 0.025;
    EXPECT_GT(x.widget.touchStrength(3), 0.5);
    now += 0.025;
    EXPECT_EQ(x.widget.touchStrength(3), 1);

    // The engine ends the touch; the border fades over half a second.
    x.f.scheduler.advance(1);
    ASSERT_EQ(*x.engine.touchedSlot(), std::nullopt);
    EXPECT_EQ(x.widget.touchStrength(3), 1);
    now += 0.25;
    EXPECT_GT(x.widget.touchStrength(3), 0);
    EXPECT_LT(x.widget.touchStrength(3), 0.5);
    now += 0.25;
    EXPECT_EQ(x.widget.touchStrength(3), 0);

    // Touching another control moves the border at once.
    x.f.driver->send(ControllerEvent::Turned{3, 11});
    now += 0.05;
    x.f.driver->send(ControllerEvent::Turned{4, 11});
    EXPECT_EQ(x.widget.touchStrength(3), 1);
    now += 0.5;
    EXPECT_EQ(x.widget.touchStrength(3), 0);
    EXPECT_EQ(x.widget.touchStrength(4), 1);
}

TEST(KnobGridWidget, TooltipsNameTheControlsMenuAndTheCornerIcon) {
    Shown x(
        configOf({mappingOf(3, TargetKind::none, true, "Mixer"),
                  mappingOf(4, TargetKind::none, true), mappingOf(2, TargetKind::systemVolume)}));
    const auto tip = [&x](QPoint p) { return x.widget.toolTipAt(p).toStdString(); };
    EXPECT_EQ(tip(x.labelRow(3)), "Locked for Mixer");
    EXPECT_EQ(tip(x.labelRow(4)), "Locked: reserved for another app");
    const std::string assigned = tip(x.labelRow(2));
    EXPECT_TRUE(assigned.starts_with(x.widget.cardModel(2).inputs().displayedLabel + " ("))
        << assigned;
    EXPECT_TRUE(assigned.ends_with(") · click to change what it controls")) << assigned;

    x.selection.setKnob(1);
    EXPECT_EQ(tip(x.corner(1)), "Lock: reserve this knob for another app");
    x.selection.setKnob(4);
    EXPECT_EQ(tip(x.corner(4)), "Locked: reserved for another app. Click to unlock.");
    const QRectF ring = *x.widget.cardRect(2);
    EXPECT_TRUE(tip(QPoint(static_cast<int>(ring.center().x()), static_cast<int>(ring.top() + 30)))
                    .starts_with("CC "));

    // The Controls menu lists the kinds as the model gives them, the current one ticked.
    QTest::mouseClick(&x.widget, Qt::LeftButton, {}, x.labelRow(2));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const KnobCardModel card = x.widget.cardModel(2);
    const TargetMenu model = card.targetMenu(x.f.defaults, std::nullopt);
    ASSERT_EQ(menu->actions().size(), static_cast<qsizetype>(model.rows.size()));
    for (std::size_t i = 0; i < model.rows.size(); ++i) {
        QAction* action = menu->actions().at(static_cast<qsizetype>(i));
        EXPECT_EQ(action->text().toStdString(), model.rows[i].title);
        EXPECT_EQ(action->isChecked(), model.rows[i].kind == TargetKind::systemVolume)
            << model.rows[i].title;
    }
    menu->close();
}

TEST(KnobGridWidget, AFaceHasBankButtonsAndAnInfoBarWithItsControlsMenu) {
    AppConfig config = configOf({mappingOf(1, TargetKind::systemVolume)});
    config.bankNames = {"Mix", "", "", ""};
    Shown x(config, faceLayout());
    ASSERT_TRUE(x.model.isFace());
    EXPECT_EQ(x.widget.shownKnobs(), (std::vector<int>{0, 1, 2, 3}));

    const QRectF second = *x.widget.bankButtonRect(1);
    EXPECT_EQ(x.widget.toolTipAt(x.widget.bankButtonRect(0)->center()).toStdString(), "Mix");
    EXPECT_EQ(x.widget.toolTipAt(second.center()).toStdString(), "Bank 2");
    QTest::mouseClick(&x.widget, Qt::LeftButton, {}, second.center().toPoint());
    EXPECT_EQ(x.selection.bank().get(), 1);
    x.selection.setBank(0);

    // The info bar under the face is not a card the click monitor finds.
    x.widget.repaint();
    const QRectF bar = *x.widget.infoBarRect();
    EXPECT_EQ(x.hover.cardFrames().size(), 4u);
    for (const auto& [knob, frame] : x.hover.cardFrames())
        EXPECT_LT(frame.maxY(), x.widget.mapTo(x.widget.window(), bar.topLeft().toPoint()).y())
            << knob;

    // Its Controls menu belongs to the selected control.
    x.selection.setKnob(1);
    const QRectF menuRect = *x.widget.targetMenuRect(-1);
    EXPECT_TRUE(
        x.widget.toolTipAt(menuRect.center()).endsWith(") · click to change what it controls"));
    QTest::mouseClick(&x.widget, Qt::LeftButton, {}, menuRect.center().toPoint());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "controlsMenu");
    menu->close();

    // Only the roomy knob has room for a Controls menu on the face.
    EXPECT_TRUE(x.widget.targetMenuRect(0).has_value());
    EXPECT_FALSE(x.widget.targetMenuRect(1).has_value());
    EXPECT_EQ(x.widget.toolTipAt(x.widget.cardRect(2)->center()).toStdString(),
              "Not assigned · double-click to set it up");
}

TEST(KnobGridWidget, KeysMoveOpenAndLockOnlyOnTheFirstPress) {
    Shown x(configOf({mappingOf(2, TargetKind::systemVolume)}));
    x.widget.setFocus();
    QTest::keyClick(&x.widget, Qt::Key_Right);
    EXPECT_EQ(x.selection.knob().get(), 1);
    QTest::keyClick(&x.widget, Qt::Key_Down);
    EXPECT_EQ(x.selection.knob().get(), 5);
    QTest::keyClick(&x.widget, Qt::Key_Return);
    EXPECT_EQ(x.openings, 1);

    QTest::keyClick(&x.widget, Qt::Key_L);
    EXPECT_TRUE(x.engine.config().mapping(5).isLocked);
    // Holding the key repeats nothing: the knob stays locked.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, QStringLiteral("l"), true);
    QApplication::sendEvent(&x.widget, &repeat);
    EXPECT_TRUE(x.engine.config().mapping(5).isLocked);
    QTest::keyClick(&x.widget, Qt::Key_L);
    EXPECT_FALSE(x.engine.config().mapping(5).isLocked);

    // A knob with a target ignores the key.
    x.selection.setKnob(2);
    const AppConfig before = x.engine.config();
    QTest::keyClick(&x.widget, Qt::Key_L);
    EXPECT_EQ(x.engine.config(), before);
}

TEST(KnobGridWidget, AFaceOfNoUsableSizeIsDrawnAsAGridAndBrokenPlacesAreLeftOut) {
    ControllerLayout flat = faceLayout();
    flat.face->height = 0;
    Shown grid({}, flat);
    EXPECT_FALSE(grid.widget.infoBarRect().has_value());
    EXPECT_EQ(grid.widget.shownKnobs(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(grid.widget.cardRect(3)->size(), QSizeF(112, 94));

    ControllerLayout broken = faceLayout();
    (*broken.places)[1].width = std::numeric_limits<double>::quiet_NaN();
    Shown face({}, broken);
    EXPECT_TRUE(face.widget.infoBarRect().has_value());
    EXPECT_EQ(face.widget.shownKnobs(), (std::vector<int>{0, 2, 3}));
    face.widget.repaint();  // draws without the broken place
}

// --- Pictures for a look by eye ---

QImage picture(QWidget& widget, const char* name) {
    widget.resize(widget.sizeHint() + QSize(12, 12));
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(widget.palette().color(QPalette::Window));
    widget.render(&image);
    QDir().mkpath(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR));
    EXPECT_TRUE(image.save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/") + name));
    return image;
}

bool isOrange(QColor c) {
    return c.red() > 200 && c.green() > 100 && c.green() < 190 && c.blue() < 80;
}

TEST(KnobGridWidget, PicturesOfATwisterBankAndAFace) {
    // Knob 1 selected, knob 5 touched, knob 3 locked, knobs 6 and 7 sharing a MIDI number,
    // knob 9 with a Shift layer.
    EncoderMapping clash = mappingOf(7, TargetKind::systemVolume);
    clash.encoderCC = AppConfig().mapping(6).encoderCC;
    EncoderMapping named = mappingOf(0, TargetKind::systemVolume);
    named.name = "Main";
    named.onColor = 40;
    Shown x(
        configOf({named, mappingOf(3, TargetKind::none, true, "Mixer"),
                  mappingOf(6, TargetKind::command), clash, mappingOf(9, TargetKind::systemVolume),
                  mappingOf(256 + 9, TargetKind::spotifyVolume),
                  mappingOf(256 + 1, TargetKind::systemVolume)}));
    double now = 0;
    x.widget.setClock([&now] { return now; });
    x.selection.setKnob(1);
    x.panel.setInspector(true);
    x.selection.setEditsShift(true);
    x.f.driver->send(ControllerEvent::Turned{0, 64});
    x.f.driver->send(ControllerEvent::Turned{5, 90});
    now += 1;
    QTest::mouseMove(&x.widget, x.widget.cardRect(3)->center().toPoint());  // shows its lock
    const QImage bank = picture(x.widget, "knob-grid-twister.png");
    const QRectF touched = *x.widget.cardRect(5);
    EXPECT_TRUE(isOrange(bank.pixelColor(static_cast<int>(touched.left()) + 1,
                                         static_cast<int>(touched.center().y()))));
    const QRectF untouched = *x.widget.cardRect(4);
    EXPECT_FALSE(isOrange(bank.pixelColor(static_cast<int>(untouched.left()) + 1,
                                          static_cast<int>(untouched.center().y()))));

    EncoderMapping faceKnob = mappingOf(0, TargetKind::systemVolume);
    faceKnob.name = "Volume";
    Shown face(configOf({faceKnob, mappingOf(2, TargetKind::none, true),
                         mappingOf(3, TargetKind::systemVolume)}),
               faceLayout());
    face.widget.setClock([&now] { return now; });
    face.selection.setKnob(0);
    face.f.driver->send(ControllerEvent::Turned{0, 64});
    face.f.driver->send(ControllerEvent::Turned{3, 100});
    now += 1;
    picture(face.widget, "knob-grid-face.png");
    EXPECT_EQ(face.model.infoBar().infoBar().valueText, "50%");
    face.selection.setKnob(3);
    EXPECT_EQ(face.model.infoBar().infoBar().valueText, "79%");
}

// Does the label row of the card show a pixel of this colour?
bool labelRowHolds(const QImage& image, const QRectF& card, const std::function<bool(QColor)>& is) {
    for (int y = static_cast<int>(card.bottom()) - 24; y < static_cast<int>(card.bottom()); ++y) {
        for (int x = static_cast<int>(card.left()); x < static_cast<int>(card.right()); ++x) {
            if (is(image.pixelColor(x, y))) return true;
        }
    }
    return false;
}

QImage labelRowOf(const QImage& image, const QRectF& card) {
    return image.copy(QRectF(card.left(), card.bottom() - 24, card.width(), 24).toRect());
}

TEST(KnobGridWidget, CardsShowTheirAppsIconsAndMutedSymbols) {
    QTemporaryDir folder;
    // Knob 0 drives Spotify, 1 OBS and 2 the music player, whose app isn't installed; knob 3
    // is the system volume and knob 4 a UA Console mute with a note of its own (no slashed form).
    EncoderMapping mute = mappingOf(4, TargetKind::uaConsole);
    mute.uaPush = "Mute";
    mute.icon = "music.note";
    Shown x(configOf({mappingOf(0, TargetKind::spotifyVolume), mappingOf(1, TargetKind::obs),
                      mappingOf(2, TargetKind::appleMusicVolume),
                      mappingOf(3, TargetKind::systemVolume), mute}));
    const auto install = [&](const char* entry, const QColor& color) {
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(color);
        const QString path = folder.filePath(QString::fromLatin1(entry) + ".png");
        ASSERT_TRUE(picture.save(path));
        x.f.workspace.names[entry] = entry;
        x.f.workspace.icons[entry] = path.toStdString();
    };
    install("spotify.desktop", QColor(30, 215, 96));
    install("com.obsproject.Studio.desktop", QColor(40, 40, 220));
    x.f.scheduler.advance(1.0);
    QApplication::processEvents();
    const QImage unmuted = picture(x.widget, "knob-cards-app-icons.png");
    const auto spotifyGreen = [](QColor c) { return c == QColor(30, 215, 96); };
    const auto obsBlue = [](QColor c) { return c == QColor(40, 40, 220); };
    EXPECT_TRUE(labelRowHolds(unmuted, *x.widget.cardRect(0), spotifyGreen));
    EXPECT_TRUE(labelRowHolds(unmuted, *x.widget.cardRect(1), obsBlue));
    EXPECT_FALSE(labelRowHolds(unmuted, *x.widget.cardRect(2), spotifyGreen));

    for (const int knob : {3, 4})
        x.f.targets.last<test::RecordingTarget>(knob)->fireIndicator(true);
    QApplication::processEvents();
    const QImage muted = picture(x.widget, "knob-cards-muted-icons.png");
    EXPECT_NE(labelRowOf(muted, *x.widget.cardRect(4)), labelRowOf(unmuted, *x.widget.cardRect(4)))
        << "the note is struck through";
    EXPECT_NE(labelRowOf(muted, *x.widget.cardRect(3)), labelRowOf(unmuted, *x.widget.cardRect(3)))
        << "the speaker is slashed";
    EXPECT_EQ(labelRowOf(muted, *x.widget.cardRect(0)), labelRowOf(unmuted, *x.widget.cardRect(0)));
}

// The strongest contrast between the pixels around a control's left edge (at height `y`) and
// the face just left of it.
double edgeContrast(const QImage& image, const QRectF& place, double y) {
    auto color8 = [&image](double px, double py) {
        const QColor c = image.pixelColor(static_cast<int>(px), static_cast<int>(py));
        return Color8{c.red(), c.green(), c.blue(), 1};
    };
    const Color8 behind = color8(place.left() - 6, y);
    double best = 1;
    for (double x = place.left() - 1; x <= place.left() + 4; ++x) {
        for (double dy = -1; dy <= 1; ++dy) {
            best = std::max(best, ColorContrast::ratio(color8(x, y + dy), behind));
        }
    }
    return best;
}

// Free controls are drawn dimmed, but their shapes (the knobs' discs, the pad's outline, the
// fader's segments) stay at 3:1 or better on the face, in both looks.
TEST(KnobGridWidget, FreeControlsKeepTheirShapeOnTheFaceInBothLooks) {
    const QPalette original = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? AppearanceApplier::darkPalette()
                                      : AppearanceApplier::lightPalette());
        Shown face({}, faceLayout());
        const QImage image = picture(
            face.widget, dark ? "knob-grid-face-free-dark.png" : "knob-grid-face-free-light.png");
        for (const int knob : face.widget.shownKnobs()) {
            const QRectF place = *face.widget.cardRect(knob);
            // The fader's first light segment, else the middle of the control.
            const double y = knob == 3 ? place.top() + 5 : place.center().y();
            EXPECT_GE(edgeContrast(image, place, y), 3.0)
                << (dark ? "dark" : "light") << ", control " << knob;
        }
        // The same free controls on a bank's cards, for a look by eye.
        Shown bank;
        picture(bank.widget,
                dark ? "knob-grid-twister-free-dark.png" : "knob-grid-twister-free-light.png");
    }
    QApplication::setPalette(original);
}

// --- What a change repaints ---

// Collects the region of every paint event a widget receives.
class PaintSpy : public QObject {
  public:
    explicit PaintSpy(QWidget& widget) { widget.installEventFilter(this); }
    QRegion painted;
    int paints = 0;
    void clear() {
        painted = {};
        paints = 0;
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

// What the window shows now (its backing store), against the widget drawn afresh: a card
// left stale after a partial repaint shows as a difference. With `picture`, what the window
// shows is saved for a look by eye.
void expectNothingStale(QWidget& widget, const std::string& what, const char* picture = nullptr) {
    QApplication::processEvents();
    const QImage shown =
        widget.screen()->grabWindow(widget.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (picture) {
        QDir().mkpath(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR));
        shown.save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/") + picture);
    }
    ASSERT_EQ(shown.size(), fresh.size()) << what;
    EXPECT_TRUE(shown == fresh) << what << ": the window shows something not drawn afresh";
}

AppConfig sixteenAssigned() {
    std::vector<EncoderMapping> mappings;
    for (int id = 0; id < 16; ++id) mappings.push_back(mappingOf(id, TargetKind::systemVolume));
    return configOf(mappings);
}

// A value, a state or a text of one control changes (as its target reports it, or as the hand
// turns it): only that control's card is painted again, and the window then shows what a
// fresh drawing of the whole grid shows.
TEST(KnobGridWidget, AChangeRepaintsOnlyTheCardItChanges) {
    Shown x(sixteenAssigned());
    double now = 10;
    x.widget.setClock([&now] { return now; });
    x.f.scheduler.advance(1.0);
    QApplication::processEvents();
    PaintSpy spy(x.widget);
    const auto target = [&x](int id) { return x.f.targets.last<test::RecordingTarget>(id); };
    struct Case {
        const char* name;
        int knob;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"a reported value", 5, [&] { target(5)->fireExternalChange(0.8); }},
        {"another reported value", 5, [&] { target(5)->fireExternalChange(0.2); }},
        {"the switch state", 9, [&] { target(9)->fireIndicator(true); }},
        {"a status", 12, [&] { target(12)->fireStatus(TargetStatus::error("Not found")); }},
        {"a turn, its touch border included", 7,
         [&] {
             x.f.driver->send(ControllerEvent::Turned{7, 100});
             now += 1;
         }},
        {"the touch border fading off", 7,
         [&] {
             x.f.scheduler.advance(1.0);
             now += 0.2;
         }},
    };
    for (const auto& c : cases) {
        spy.clear();
        c.change();
        x.f.scheduler.advance(0.05);
        QTest::qWait(40);  // the fade's frames come every 16 ms
        const QRect card = x.widget.cardRect(c.knob)->adjusted(-1, -1, 1, 1).toAlignedRect();
        EXPECT_GT(spy.paints, 0) << c.name;
        EXPECT_FALSE(spy.painted.isEmpty()) << c.name;
        EXPECT_EQ(spy.painted.subtracted(card), QRegion())
            << c.name << ": painted " << spy.painted.boundingRect().width() << " × "
            << spy.painted.boundingRect().height() << " at " << spy.painted.boundingRect().x()
            << ", " << spy.painted.boundingRect().y();
        expectNothingStale(x.widget, c.name);
    }
    expectNothingStale(x.widget, "after every change", "knob-grid-after-changes.png");

    // Nothing changed: nothing is painted.
    now += 1;
    QTest::qWait(40);
    spy.clear();
    x.engine.scheduleUIRefresh();
    x.f.scheduler.advance(0.05);
    QApplication::processEvents();
    EXPECT_EQ(spy.paints, 0);
}

// On a face the changed control repaints with its outline and badge, a screen with its value,
// and the info bar of the selected control with its value text, each where it is drawn.
TEST(KnobGridWidget, AChangeOnAFaceRepaintsItsControlAndTheInfoBarOfTheSelectedOne) {
    Shown x(
        configOf({mappingOf(0, TargetKind::systemVolume), mappingOf(3, TargetKind::systemVolume),
                  mappingOf(1, TargetKind::systemVolume)}),
        faceLayout());
    x.selection.setKnob(3);
    x.f.scheduler.advance(1.0);
    QTest::qWait(40);
    PaintSpy spy(x.widget);
    const auto target = [&x](int id) { return x.f.targets.last<test::RecordingTarget>(id); };

    target(1)->fireExternalChange(0.7);
    x.f.scheduler.advance(0.05);
    QApplication::processEvents();
    EXPECT_FALSE(spy.painted.intersects(x.widget.infoBarRect()->toAlignedRect()));
    EXPECT_TRUE(spy.painted.intersects(x.widget.cardRect(1)->toAlignedRect()));
    EXPECT_FALSE(spy.painted.intersects(x.widget.cardRect(3)->toAlignedRect()));
    expectNothingStale(x.widget, "another control's value");

    spy.clear();
    target(3)->fireExternalChange(0.3);
    x.f.scheduler.advance(0.05);
    QApplication::processEvents();
    EXPECT_TRUE(spy.painted.intersects(x.widget.infoBarRect()->toAlignedRect()));
    EXPECT_TRUE(spy.painted.intersects(x.widget.cardRect(3)->toAlignedRect()));
    EXPECT_FALSE(spy.painted.intersects(x.widget.cardRect(0)->toAlignedRect()));
    expectNothingStale(x.widget, "the selected control's value",
                       "knob-grid-face-after-changes.png");
}

// The cards keep their icons between paints; a switch of look draws every card again with
// icons in the new look's colours, exactly as a grid made in that look draws them.
TEST(KnobGridWidget, ALookSwitchRedrawsEveryCardAndItsIconsInTheNewLook) {
    const QPalette original = QApplication::palette();
    QApplication::setPalette(AppearanceApplier::lightPalette());
    // Knob 3 muted: its label shows the slashed speaker.
    const AppConfig config = sixteenAssigned();
    Shown x(config);
    x.f.scheduler.advance(1.0);
    x.f.targets.last<test::RecordingTarget>(3)->fireIndicator(true);
    x.f.scheduler.advance(1.0);
    QApplication::processEvents();
    PaintSpy spy(x.widget);

    QApplication::setPalette(AppearanceApplier::darkPalette());
    QTest::qWait(50);
    EXPECT_EQ(QRegion(x.widget.rect()).subtracted(spy.painted), QRegion());
    expectNothingStale(x.widget, "after the switch to dark", "knob-grid-switched-to-dark.png");

    Shown madeDark(config);
    madeDark.f.scheduler.advance(1.0);
    madeDark.f.targets.last<test::RecordingTarget>(3)->fireIndicator(true);
    madeDark.f.scheduler.advance(1.0);
    QApplication::processEvents();
    EXPECT_TRUE(x.widget.grab().toImage() == madeDark.widget.grab().toImage())
        << "a card kept an icon of the light look";
    QApplication::setPalette(original);
}

}  // namespace
}  // namespace veldrin

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
