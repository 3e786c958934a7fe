#include "Veldrin/UI/Inspector/KnobInspectorView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <memory>

#include "Support/EngineFixture.h"
#include "Support/RecordingTarget.h"
#include "Veldrin/UI/Inspector/AppearanceStripView.h"
#include "Veldrin/UI/Inspector/ControlSectionView.h"
#include "Veldrin/UI/Inspector/FormSection.h"
#include "Veldrin/UI/Inspector/InspectorFooterView.h"
#include "Veldrin/UI/Inspector/InspectorHeaderView.h"
#include "Veldrin/UI/Inspector/InspectorRowsSetup.h"
#include "Veldrin/UI/Inspector/NumberFieldWidget.h"
#include "Veldrin/UI/Inspector/TwisterSectionView.h"
#include "Veldrin/UI/Models/Common/LabelSources.h"
#include "Veldrin/UI/Models/Dashboard/ControlAttention.h"
#include "Veldrin/UI/Models/Dashboard/KnobClipboard.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "Veldrin/UI/Shell/AppearanceApplier.h"

namespace veldrin {
namespace {

// A slot standing in for the rows other screens fill: it shows which layer id it was given.
class LabelSlot : public InspectorSlot {
  public:
    explicit LabelSlot(const char* name) : label_(new QLabel(this)) { setObjectName(name); }
    void display(const KnobInspector& inspector) override {
        shownID = inspector.id();
        needsAttention = inspector.needsAttention();
        label_->setText(QStringLiteral("Rows of layer %1").arg(shownID));
        label_->adjustSize();
        setMinimumHeight(label_->height());
    }
    std::int64_t shownID = -1;
    bool needsAttention = false;

  private:
    QLabel* label_;
};

// One inspector on screen (offscreen) with its window's objects around it.
struct Inspected {
    test::EngineFixture f;
    ControlEngine& engine;
    PanelState panel;
    KnobSelection selection;
    InspectorAttention attention{f.scheduler};
    KnobClipboard clipboard;
    LabelSources labels;
    std::unique_ptr<KnobInspectorView> view;

    explicit Inspected(const AppConfig& config = {},
                       ControllerLayout layout = ControllerLayout::twister(),
                       InspectorSlots slots = {})
        : engine(makeEngine(config, std::move(layout))),
          panel(f.defaults, std::nullopt),
          selection(f.defaults, std::nullopt) {
        view = std::make_unique<KnobInspectorView>(KnobInspectorView::Setup{
            engine, panel, selection, attention, clipboard, labels, f.defaults, std::move(slots)});
        view->resize(340, 520);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        settle();
    }

    ControlEngine& makeEngine(const AppConfig& config, ControllerLayout layout) {
        f.targets.make = [](const EncoderMapping&) {
            return std::make_shared<test::RecordingReportingTarget>();
        };
        return f.make(config, true, std::move(layout));
    }

    // Past the engine's target rebuild, and the view's batched redraw.
    void settle() {
        f.scheduler.advance(1.0);
        QApplication::processEvents();
    }
    void select(int bank, int knob, bool shift = false) {
        selection.setBank(bank);
        selection.setKnob(knob);
        selection.setEditsShift(shift);
        QApplication::processEvents();
    }
    EncoderMapping mapping(std::int64_t id) const { return engine.config().mapping(id); }
    std::shared_ptr<test::RecordingReportingTarget> target(int id) const {
        return f.targets.last<test::RecordingReportingTarget>(id);
    }
    InspectorHeaderView& header() const { return *view->header(); }
    ControlSectionView& control() const { return *view->controlSection(); }
    TwisterSectionView& twister() const { return *view->twisterSection(); }
    InspectorFooterView& footer() const { return *view->footer(); }
    bool isShown(const QWidget* widget) const { return widget && widget->isVisibleTo(view.get()); }
};

AppConfig withMapping(AppConfig config, std::int64_t id,
                      const std::function<void(EncoderMapping&)>& edit) {
    EncoderMapping mapping = config.mapping(id);
    edit(mapping);
    config.setMapping(mapping);
    return config;
}

TEST(KnobInspectorView, ShowsTheSelectedControlOnTheSelectedLayer) {
    InspectorSlots slots;
    LabelSlot* rows = nullptr;
    LabelSlot* press = nullptr;
    slots.targetRows = [&rows](ControlEngine&) { return rows = new LabelSlot("targetRows"); };
    slots.pressSection = [&press](ControlEngine&) { return press = new LabelSlot("press"); };
    Inspected x(withMapping({}, 1 * 16 + 3, [](EncoderMapping& m) { m.lock(); }),
                ControllerLayout::twister(), std::move(slots));
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(press, nullptr);

    x.select(1, 2);
    EXPECT_EQ(x.view->layerID(), 18);
    EXPECT_EQ(x.header().subtitle()->text(), "Bank 2 · Knob 3");
    EXPECT_EQ(rows->shownID, 18);
    EXPECT_TRUE(x.isShown(x.view->pressSection()));
    EXPECT_EQ(x.view->pressSection()->title(), "Press");
    EXPECT_EQ(press->shownID, 18);
    EXPECT_TRUE(x.isShown(x.view->twisterSection()));
    EXPECT_FALSE(x.isShown(x.header().shiftBadge()));

    x.select(1, 2, true);
    EXPECT_EQ(x.view->layerID(), 256 + 18);
    EXPECT_EQ(rows->shownID, 256 + 18);
    EXPECT_TRUE(x.isShown(x.header().shiftBadge()));
    EXPECT_FALSE(x.isShown(x.view->twisterSection()));
    EXPECT_EQ(x.header().nameField()->placeholderText(), "No Shift layer");

    // A locked knob: its main layer, without a Shift button, rows or press section.
    x.select(1, 3, true);
    EXPECT_EQ(x.view->layerID(), 19);
    EXPECT_FALSE(x.isShown(x.header().shiftButton()));
    EXPECT_FALSE(x.isShown(rows));
    EXPECT_FALSE(x.isShown(x.view->pressSection()));
    EXPECT_TRUE(x.isShown(x.control().lockedNote()));
    EXPECT_FALSE(x.isShown(x.control().targetMenu()));

    // The window's flag reaches the rows of the flagged layer id only.
    x.select(0, 5);
    x.attention.flag(5);
    QApplication::processEvents();
    EXPECT_TRUE(rows->needsAttention);
    x.select(0, 5, true);
    EXPECT_FALSE(rows->needsAttention);
}

TEST(KnobInspectorView, TheFrameKeepsTheInspectorsMeasures) {
    Inspected x;
    x.view->resize(static_cast<int>(KnobInspector::kWidth), 520);
    QApplication::processEvents();
    const QRect header = x.view->header()->geometry().translated(
        x.view->header()->parentWidget()->mapTo(x.view.get(), QPoint(0, 0)));
    EXPECT_EQ(header.left(), 16);
    EXPECT_EQ(header.top(), 14);
    EXPECT_EQ(x.view->width() - 1 - header.right(), 16);
    const QRect footer = x.view->footer()->geometry().translated(
        x.view->footer()->parentWidget()->mapTo(x.view.get(), QPoint(0, 0)));
    EXPECT_EQ(x.view->height() - 1 - footer.bottom(), 12);
    EXPECT_EQ(x.view->form()->geometry().top() - (header.bottom() + 1), 6);
    // The form spans the panel's width; its sections line up with the header.
    EXPECT_EQ(x.view->form()->geometry().left(), 0);
    EXPECT_EQ(x.view->form()->width(), x.view->width());
    const QWidget* box = x.view->controlSection()->box();
    EXPECT_EQ(box->mapTo(x.view.get(), QPoint(0, 0)).x(), 16);
    EXPECT_EQ(x.view->header()->preview()->size(), QSize(48, 48));
    EXPECT_EQ(x.view->header()->shiftButton()->size(), QSize(24, 24));
}

TEST(KnobInspectorView, TheHeaderNamesTheControlAndSwitchesItsLayer) {
    Inspected x;
    x.select(0, 0);
    EXPECT_EQ(x.header().nameField()->placeholderText(), "Unassigned");
    EXPECT_EQ(x.header().nameRow()->toolTip(),
              "Click to name this knob (otherwise it's named after what it controls)");
    EXPECT_EQ(x.header().closeButton()->toolTip(), "Hide knob settings");
    EXPECT_EQ(x.header().shiftButton()->accessibleName(), "Show Shift layer");

    QTest::mouseClick(x.header().shiftButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(*x.selection.editsShift());
    EXPECT_EQ(x.view->layerID(), 256);
    EXPECT_EQ(x.header().shiftButton()->accessibleName(), "Show main setup");

    x.panel.setInspector(true);
    QTest::mouseClick(x.header().closeButton(), Qt::LeftButton);
    EXPECT_FALSE(*x.panel.showInspector);
    EXPECT_EQ(x.f.defaults.boolValue(x.panel.inspectorKey()), false);
}

// Which widgets of a window are painted.
class PaintedWidgets : public QObject {
  public:
    explicit PaintedWidgets(QWidget& window) {
        window.installEventFilter(this);
        for (QWidget* widget : window.findChildren<QWidget*>()) widget->installEventFilter(this);
    }
    std::vector<QWidget*> painted;
    bool wasPainted(const QWidget* widget) const {
        return std::find(painted.begin(), painted.end(), widget) != painted.end();
    }
    // Whether `widget` or anything inside it was painted.
    bool wasPaintedWithin(const QWidget* widget) const {
        return std::any_of(painted.begin(), painted.end(), [widget](const QWidget* w) {
            return w == widget || widget->isAncestorOf(w);
        });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted.push_back(static_cast<QWidget*>(watched));
        return false;
    }
};

// A value moving on the inspected control redraws the header's preview and the line that
// reads the value, nothing more: the strip's icon and swatches, the pencil, the name, the form
// and the footer are neither drawn nor set again. Another control's value redraws nothing.
TEST(KnobInspectorView, AValueChangeRedrawsOnlyThePreviewAndTheLineThatReadsIt) {
    AppConfig config;
    for (const std::int64_t id : {0, 1}) {
        config = withMapping(config, id, [](EncoderMapping& m) {
            m.kind = TargetKind::systemVolume;
            m.offColor = 20;
        });
    }
    Inspected x(config, ControllerLayout::twister(),
                makeInspectorSlots(std::make_shared<InspectorRowsSetup>()));
    // Past the refresh and the paints it asks for.
    const auto settleAndPaint = [&x] {
        x.settle();
        QTest::qWait(50);
    };
    x.select(0, 0);
    settleAndPaint();
    AppearanceStripView& strip = *x.header().strip();
    auto* pencil = x.header().findChild<QLabel*>("pencil");
    ASSERT_NE(pencil, nullptr);
    const auto drawnIcons = [&] {
        return std::vector<qint64>{
            strip.iconButton()->icon().cacheKey(),
            strip.colorButton(AppearanceStrip::Color::off)->icon().cacheKey(),
            strip.colorButton(AppearanceStrip::Color::on)->icon().cacheKey(),
            pencil->pixmap().cacheKey()};
    };
    const auto before = drawnIcons();

    PaintedWidgets another(*x.view);
    x.target(1)->fireExternalChange(0.7);
    settleAndPaint();
    EXPECT_EQ(another.painted, std::vector<QWidget*>{}) << "another control's value";

    PaintedWidgets own(*x.view);
    const QString line = x.header().subtitle()->text();
    x.target(0)->fireExternalChange(0.3);
    settleAndPaint();
    EXPECT_NE(x.header().subtitle()->text(), line);
    EXPECT_TRUE(own.wasPainted(x.header().preview()));
    EXPECT_TRUE(own.wasPainted(x.header().subtitle()));
    for (const QWidget* still :
         {static_cast<const QWidget*>(&strip), static_cast<const QWidget*>(pencil),
          static_cast<const QWidget*>(x.header().nameField()),
          static_cast<const QWidget*>(x.header().shiftButton()),
          static_cast<const QWidget*>(x.view->form()), static_cast<const QWidget*>(&x.footer())})
        EXPECT_FALSE(own.wasPaintedWithin(still)) << still->objectName().toStdString();
    EXPECT_EQ(drawnIcons(), before);

    // A switch of look draws the swatches' outlines and the pencil again, in the new look's
    // colours (the icon is the theme's, the same in both).
    const QPalette original = QApplication::palette();
    QApplication::setPalette(AppearanceApplier::darkPalette());
    settleAndPaint();
    const auto after = drawnIcons();
    for (std::size_t i = 1; i < after.size(); ++i) EXPECT_NE(after[i], before[i]) << i;
    QApplication::setPalette(original);
}

TEST(KnobInspectorView, ANameGoesToTheLayerShownWhenTypingBegan) {
    Inspected x;
    x.select(0, 4);
    QLineEdit* name = x.header().nameField();
    name->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(name, "Desk");
    EXPECT_EQ(x.mapping(4).name, "Desk");
    // The selection moves on while the typing goes on: what is typed stays with knob 5.
    x.selection.setKnob(6);
    QTest::keyClicks(name, " 2");
    EXPECT_EQ(x.mapping(4).name, "Desk 2");
    EXPECT_EQ(x.mapping(6).name, "");
    QApplication::processEvents();
    EXPECT_EQ(x.view->layerID(), 6);
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(x.mapping(4).name, "Desk 2");
}

TEST(KnobInspectorView, TheControlsMenuWritesOnlyTheKind) {
    Inspected x(withMapping({}, 0, [](EncoderMapping& m) { m.name = "Desk"; }));
    x.select(0, 0);
    QComboBox* menu = x.control().targetMenu();
    const int hue = menu->findText("Philips Hue Light");
    ASSERT_GE(hue, 0);
    Q_EMIT menu->activated(hue);
    EXPECT_EQ(x.mapping(0).kind, TargetKind::hueLight);
    EXPECT_EQ(x.mapping(0).name, "Desk");
    QApplication::processEvents();
    EXPECT_EQ(menu->currentText(), "Philips Hue Light");
    EXPECT_FALSE(x.isShown(x.control().panDisplay()));  // the Twister has no second display

    x.settle();  // the target is built
    ASSERT_NE(x.target(0), nullptr);
    x.target(0)->fireStatus(TargetStatus::error("Pair a Hue bridge first"));
    QApplication::processEvents();
    EXPECT_TRUE(x.isShown(x.control().statusLine()));
    EXPECT_EQ(x.control().statusText()->text(), "Pair a Hue bridge first");
}

// Linux has no Shortcuts app: its entry shows disabled, with the reason as its tooltip.
TEST(KnobInspectorView, TheControlsMenuOffersShortcutsDisabledWithTheReason) {
    Inspected x;
    x.select(0, 0);
    QComboBox* menu = x.control().targetMenu();
    const int shortcut = menu->findText("Shortcut (Not on Linux)");
    ASSERT_GE(shortcut, 0);
    const auto* items = qobject_cast<QStandardItemModel*>(menu->model());
    ASSERT_NE(items, nullptr);
    EXPECT_FALSE(items->item(shortcut)->isEnabled());
    EXPECT_TRUE(items->item(menu->findText("Run Command"))->isEnabled());
    EXPECT_NE(menu->itemData(shortcut, Qt::ToolTipRole).toString().indexOf("Linux has none"), -1);
}

TEST(KnobInspectorView, MIDINumbersAreCommittedWithinRange) {
    Inspected x;
    x.select(0, 7);
    NumberFieldWidget* encoder = x.twister().encoderCC();
    auto enter = [&](const char* text) {
        encoder->setFocus(Qt::MouseFocusReason);
        encoder->selectAll();
        QTest::keyClicks(encoder, text);
        QTest::keyClick(encoder, Qt::Key_Return);
        QApplication::processEvents();
    };
    enter("300");
    EXPECT_EQ(x.mapping(7).encoderCC, 127);
    EXPECT_EQ(encoder->text(), "127");
    enter("-5");
    EXPECT_EQ(x.mapping(7).encoderCC, 0);
    enter("99999999999");
    EXPECT_EQ(x.mapping(7).encoderCC, 127);
    encoder->setFocus(Qt::MouseFocusReason);
    encoder->clear();
    QTest::keyClick(encoder, Qt::Key_Return);
    EXPECT_EQ(x.mapping(7).encoderCC, 127);  // empty: nothing stored,
    EXPECT_EQ(encoder->text(), "127");       // and the number shown again
    EXPECT_EQ(x.mapping(7).pushCC, 7);       // the other field is untouched

    Q_EMIT x.twister().ringStyle()->activated(x.twister().ringStyle()->findText("Spread"));
    EXPECT_EQ(x.mapping(7).ringStyle, RingStyle::spread);
    EXPECT_EQ(x.mapping(100).ringStyle, RingStyle::blendedBar);
    QTest::mouseClick(x.twister().useForAll(), Qt::LeftButton);
    EXPECT_EQ(x.mapping(100).ringStyle, RingStyle::spread);
    EXPECT_EQ(x.engine.config().shiftMappings[100].ringStyle, RingStyle::blendedBar);
}

TEST(KnobInspectorView, TheFooterCopiesPastesAndLocks) {
    Inspected x(withMapping({}, 0, [](EncoderMapping& m) {
        m.kind = TargetKind::systemVolume;
        m.icon = "star.fill";
    }));
    x.select(0, 0);
    QTest::mouseClick(x.footer().copyButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(x.footer().pasteButton()->isEnabled());  // onto itself
    x.select(0, 1);
    EXPECT_TRUE(x.footer().pasteButton()->isEnabled());
    EXPECT_EQ(x.footer().pasteButton()->toolTip(),
              "Paste the settings copied from Bank 1 · Knob 1");
    QTest::mouseClick(x.footer().pasteButton(), Qt::LeftButton);
    EXPECT_EQ(x.mapping(1).kind, TargetKind::systemVolume);
    EXPECT_EQ(x.mapping(1).icon, "star.fill");
    QApplication::processEvents();
    EXPECT_EQ(x.footer().trailingButton()->text(), "Unassign");
    QTest::mouseClick(x.footer().trailingButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(x.mapping(1).kind, TargetKind::none);
    EXPECT_EQ(x.footer().trailingButton()->text(), "Lock");
    QTest::mouseClick(x.footer().trailingButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(x.mapping(1).isLocked);
    EXPECT_EQ(x.footer().trailingButton()->text(), "Unlock");
    EXPECT_FALSE(x.footer().copyButton()->isEnabled());
    EXPECT_FALSE(x.footer().pasteButton()->isEnabled());
}

TEST(KnobInspectorView, TheColorMenusWriteTheirOneField) {
    Inspected x;
    x.select(0, 2);
    QToolButton* off = x.header().strip()->colorButton(AppearanceStrip::Color::off);
    EXPECT_EQ(off->text(), "Off");
    EXPECT_EQ(off->toolTip().toStdString(),
              "Switch LED color while unlit (sent to the Twister). Off makes it dark; None uses "
              "the color set in the Midi Fighter Utility.");
    Q_EMIT off->menu()->aboutToShow();
    QAction* dark = nullptr;
    for (QAction* action : off->menu()->actions()) {
        if (action->text() == "Off") dark = action;
    }
    ASSERT_NE(dark, nullptr);
    dark->trigger();
    EXPECT_EQ(x.mapping(2).offColor, 0);
    EXPECT_EQ(x.mapping(2).onColor, std::nullopt);
    EXPECT_EQ(x.header().strip()->iconButton()->toolTip(), "Choose an icon for this knob's label");
    AppearanceStrip::setIcon(x.engine, 2, "dial.medium.fill");
    QApplication::processEvents();
    EXPECT_EQ(x.header().strip()->iconButton()->toolTip(), "Icon: Dial");
}

// The submenus of an icon menu, by their titles as written in the menu.
std::map<QString, QMenu*> submenus(QMenu& menu) {
    std::map<QString, QMenu*> found;
    for (QAction* action : menu.actions()) {
        if (action->menu()) found[action->text()] = action->menu();
    }
    return found;
}

QImage grabbedMenu(QMenu& menu) {
    menu.popup(QPoint(0, 0));
    QApplication::processEvents();
    const QImage image = menu.grab().toImage();
    menu.hide();
    return image;
}

TEST(KnobInspectorView, TheIconMenuOffersInstalledAppsFirstWithTheirIconsAndNamesAsWritten) {
    QTemporaryDir folder;
    const QColor spotifyGreen(30, 215, 96);
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(spotifyGreen);
    ASSERT_TRUE(picture.save(folder.filePath("spotify.png")));
    Inspected x(withMapping({}, 2, [](EncoderMapping& m) { m.kind = TargetKind::spotifyVolume; }));
    x.f.workspace.names["spotify.desktop"] = "Spotify";
    x.f.workspace.icons["spotify.desktop"] = folder.filePath("spotify.png").toStdString();
    x.select(0, 2);
    x.view->refresh();
    QApplication::processEvents();

    // The strip shows the kind's default icon: Spotify's own.
    QToolButton* button = x.header().strip()->iconButton();
    EXPECT_EQ(button->icon().pixmap(QSize(14, 14), 1.0).toImage().pixelColor(7, 7), spotifyGreen);

    AppearanceStrip::setIcon(x.engine, 2, "app:com.spotify.client");
    QApplication::processEvents();
    QMenu& menu = *button->menu();
    Q_EMIT menu.aboutToShow();
    const QList<QAction*> entries = menu.actions();
    ASSERT_GE(entries.size(), 3);
    EXPECT_EQ(entries[0]->text(), "None");
    EXPECT_FALSE(entries[0]->isChecked());
    ASSERT_NE(entries[2]->menu(), nullptr);
    QMenu& apps = *entries[2]->menu();
    EXPECT_EQ(apps.title(), "Apps");
    EXPECT_FALSE(apps.icon().isNull()) << "the title of the group holding the icon is checked";
    ASSERT_EQ(apps.actions().size(), 1);
    EXPECT_EQ(apps.actions()[0]->text(), "Spotify");
    EXPECT_TRUE(apps.actions()[0]->isChecked());
    EXPECT_EQ(apps.actions()[0]->icon().pixmap(QSize(16, 16), 1.0).toImage().pixelColor(8, 8),
              spotifyGreen);

    // Group names show their "&" as written, not as a keyboard mark.
    const auto groups = submenus(menu);
    for (const char* name :
         {"Speakers & listening", "Sources & instruments", "Lights & home", "Media & apps"}) {
        const QString title = QString::fromUtf8(name).replace("&", "&&");
        ASSERT_TRUE(groups.contains(title)) << name;
        EXPECT_EQ(groups.at(title)->menuAction()->iconText(), QString::fromUtf8(name));
    }

    // For a person to look at: the strip, the menu and its Apps and Speakers groups.
    const QImage parts[] = {x.view->grab().toImage(), grabbedMenu(menu), grabbedMenu(apps),
                            grabbedMenu(*groups.at("Speakers && listening"))};
    int width = 0;
    int height = 0;
    for (const QImage& part : parts) {
        width += part.width() / static_cast<int>(part.devicePixelRatio()) + 8;
        height = std::max(height, part.height() / static_cast<int>(part.devicePixelRatio()));
    }
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(x.view->palette().color(QPalette::Window));
    QPainter painter(&sheet);
    int left = 0;
    for (const QImage& part : parts) {
        painter.drawImage(QPoint(left, 0), part);
        left += part.width() / static_cast<int>(part.devicePixelRatio()) + 8;
    }
    painter.end();
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    sheet.save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/icon-menu-with-apps.png"));
}

TEST(KnobInspectorView, AControllerWithoutControlsShowsAnEmptyPanel) {
    ControllerLayout empty = ControllerLayout::twister();
    empty.configKey = "VeldrinCore.config.empty.v1";
    empty.bankCount = 0;
    Inspected x({}, empty);
    EXPECT_EQ(x.view->layerID(), std::nullopt);
    EXPECT_FALSE(x.isShown(x.view->header()));
    EXPECT_FALSE(x.isShown(x.view->form()));
}

// Pictures for a person to look at; written under the build folder, never compared.
void snapshot(KnobInspectorView& view, const QPalette& palette, const QString& name) {
    view.setPalette(palette);
    QApplication::processEvents();
    view.refresh();
    QApplication::processEvents();
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    view.grab().save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/") + name + ".png");
}

TEST(KnobInspectorView, SnapshotsOfAFreeALockedAShiftAndAClashingKnobInLightAndDark) {
    AppConfig config;
    config.bankNames = {"", "Mix", "", ""};
    config = withMapping(config, 1, [](EncoderMapping& m) {
        m.lock();
        m.name = "Ableton";
    });
    config = withMapping(config, 2, [](EncoderMapping& m) {
        m.kind = TargetKind::systemVolume;
        m.offColor = 0;
        m.onColor = 50;
        m.icon = "speaker.wave.2.fill";
    });
    config =
        withMapping(config, 256 + 2, [](EncoderMapping& m) { m.kind = TargetKind::spotifyVolume; });
    for (const std::int64_t slot : {3, 4, 5, 6}) {
        config = withMapping(config, slot, [](EncoderMapping& m) { m.encoderCC = 3; });
    }
    config = withMapping(config, 3, [](EncoderMapping& m) { m.kind = TargetKind::uaConsole; });
    // Drawn with a desktop's icon theme, as a user's session has one.
    const QString theme = QIcon::themeName();
    QIcon::setThemeName("Adwaita");
    for (const bool dark : {false, true}) {
        const QPalette palette =
            dark ? AppearanceApplier::darkPalette() : AppearanceApplier::lightPalette();
        const QString look = dark ? "dark" : "light";
        Inspected x(config);
        x.target(2)->fireExternalChange(100 / 127.0);  // reads 78%: cut, not rounded
        x.target(2)->fireIndicator(true);
        x.target(3)->fireStatus(TargetStatus::error("UAD Console isn't running"));
        x.select(0, 0);
        snapshot(*x.view, palette, "inspector-free-" + look);
        x.select(0, 1);
        snapshot(*x.view, palette, "inspector-locked-" + look);
        x.select(0, 0, true);
        snapshot(*x.view, palette, "inspector-shift-" + look);
        x.select(0, 2, true);
        snapshot(*x.view, palette, "inspector-shift-assigned-" + look);
        x.select(0, 2);
        snapshot(*x.view, palette, "inspector-assigned-" + look);
        x.select(0, 3);
        snapshot(*x.view, palette, "inspector-clash-" + look);
    }
    QIcon::setThemeName(theme);
}

}  // namespace
}  // namespace veldrin
