#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "Support/EngineFixture.h"
#include "Support/FaceBoxLayout.h"
#include "Support/FakeHttpClient.h"
#include "Support/FakeProcessRunner.h"
#include "Support/FakeServiceBrowser.h"
#include "Support/FakeWorkspace.h"
#include "Support/RecordingTarget.h"
#include "Support/UAConsoleFixture.h"
#include "Veldrin/UI/Inspector/AppChooserDialog.h"
#include "Veldrin/UI/Inspector/AppChooserWidget.h"
#include "Veldrin/UI/Inspector/AppControlRowsView.h"
#include "Veldrin/UI/Inspector/AttentionRingOverlay.h"
#include "Veldrin/UI/Inspector/ChooserPictures.h"
#include "Veldrin/UI/Inspector/ChooserPopUpButton.h"
#include "Veldrin/UI/Inspector/CommandField.h"
#include "Veldrin/UI/Inspector/FormSection.h"
#include "Veldrin/UI/Inspector/GestureActionPickerView.h"
#include "Veldrin/UI/Inspector/HueResourceChooserWidget.h"
#include "Veldrin/UI/Inspector/InspectorChooserServices.h"
#include "Veldrin/UI/Inspector/InspectorRowsSetup.h"
#include "Veldrin/UI/Inspector/KeyActionFieldWidget.h"
#include "Veldrin/UI/Inspector/KeyEventMonitor.h"
#include "Veldrin/UI/Inspector/KnobInspectorView.h"
#include "Veldrin/UI/Inspector/PressSectionView.h"
#include "Veldrin/UI/Inspector/ShortcutChooserWidget.h"
#include "Veldrin/UI/Inspector/TargetRowsView.h"
#include "Veldrin/UI/Inspector/UAChannelChooserWidget.h"
#include "Veldrin/UI/Inspector/UAControlPickerWidget.h"
#include "Veldrin/UI/Inspector/UALearnRowWidget.h"
#include "Veldrin/UI/Inspector/WheelItemRowView.h"
#include "Veldrin/UI/Models/Common/LabelSources.h"
#include "Veldrin/UI/Models/Dashboard/ControlAttention.h"
#include "Veldrin/UI/Models/Dashboard/KnobClipboard.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "Veldrin/UI/Models/Inspector/InspectorFixture.h"
#include "Veldrin/UI/Models/Inspector/KeyRecorder.h"
#include "Veldrin/UI/Shell/AppearanceApplier.h"
#include "VeldrinCore/Engine/EngineScenes.h"
#include "VeldrinCore/Engine/EngineSetups.h"
#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"
#include "VeldrinCore/Targets/Local/ShortcutLibrary.h"
#include "VeldrinCore/Targets/UA/UALearnWriter.h"

namespace veldrin {
namespace {

using Control = TargetRow::Control;

// A hand-off family's rows, standing in for theirs: the layer id it was given.
class HandOffRows : public InspectorSlot {
  public:
    HandOffRows() : label_(new QLabel(this)) { setObjectName("handOffRows"); }
    void display(const KnobInspector& inspector) override {
        label_->setText(QStringLiteral("OBS rows of %1").arg(inspector.id()));
        label_->adjustSize();
        setMinimumHeight(label_->height());
    }

  private:
    QLabel* label_;
};

// One inspector with the target rows and the press section, on an engine on fakes.
struct Inspected {
    test::EngineFixture f;
    ControlEngine& engine;
    PanelState panel;
    KnobSelection selection;
    InspectorAttention attention{f.scheduler};
    KnobClipboard clipboard;
    LabelSources labels;
    std::shared_ptr<InspectorRowsSetup> setup = std::make_shared<InspectorRowsSetup>();
    std::vector<std::string> appPanelRuns;
    std::function<void(const std::string&)> pendingApp;
    std::unique_ptr<KnobInspectorView> view;

    explicit Inspected(const AppConfig& config = {},
                       ControllerLayout layout = ControllerLayout::twister(),
                       bool withHandOff = false,
                       const std::function<void(Inspected&)>& configure = {})
        : engine(makeEngine(config, std::move(layout))),
          panel(f.defaults, std::nullopt),
          selection(f.defaults, std::nullopt) {
        setup->choosers.chooseApp = [this](std::function<void(const std::string&)> chosen) {
            appPanelRuns.push_back("panel");
            pendingApp = std::move(chosen);
        };
        if (withHandOff) {
            setup->handOffs[TargetKind::obs] = [](ControlEngine&) -> InspectorSlot* {
                return new HandOffRows;
            };
        }
        if (configure) configure(*this);
        view = std::make_unique<KnobInspectorView>(
            KnobInspectorView::Setup{engine, panel, selection, attention, clipboard, labels,
                                     f.defaults, makeInspectorSlots(setup)});
        view->resize(340, 640);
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
    void settle() {
        f.scheduler.advance(1.0);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    void select(int knob, bool shift = false) { selectAt(0, knob, shift); }
    void selectAt(int bank, int knob, bool shift = false) {
        selection.setBank(bank);
        selection.setKnob(knob);
        selection.setEditsShift(shift);
        settle();
    }
    void edit(std::int64_t id, const std::function<void(EncoderMapping&)>& change) {
        engine.modifyConfig([&](AppConfig& c) {
            EncoderMapping m = c.mapping(id);
            change(m);
            c.setMapping(m);
        });
        settle();
    }
    EncoderMapping mapping(std::int64_t id) const { return engine.config().mapping(id); }
    TargetRowsView& rows() const { return *static_cast<TargetRowsView*>(view->targetRows()); }
    PressSectionView& press() const {
        return *static_cast<PressSectionView*>(view->pressContent());
    }
    bool isShown(const QWidget* widget) const { return widget && widget->isVisibleTo(view.get()); }
};

TEST(InspectorRowsView, KeyRowsStepTheSensitivityAndKeepTheirWidgetsAcrossEdits) {
    Inspected x(test::configWith(0, [](EncoderMapping& m) { m.kind = TargetKind::keyboard; }));
    x.select(0);
    QWidget* sensitivity = x.rows().row(Control::sensitivity, TargetField::keyStep);
    ASSERT_TRUE(sensitivity);
    EXPECT_EQ(sensitivity->findChild<QLabel*>("sensitivityText")->text(), "Every 2 steps");
    sensitivity->findChild<QToolButton*>("stepDown")->click();
    x.settle();
    EXPECT_EQ(x.mapping(0).keyStep, 1);
    EXPECT_EQ(x.rows().row(Control::sensitivity, TargetField::keyStep), sensitivity);
    EXPECT_EQ(sensitivity->findChild<QLabel*>("sensitivityText")->text(), "Every step");
    EXPECT_FALSE(sensitivity->findChild<QToolButton*>("stepDown")->isEnabled());
}

TEST(InspectorRowsView, TypingAStatusCommandShowsRefreshWithoutLosingTheField) {
    Inspected x(test::configWith(1, [](EncoderMapping& m) { m.kind = TargetKind::command; }));
    x.select(1);
    auto* level = static_cast<CommandField*>(
        x.rows().row(Control::command, TargetField::statusShortcut, "Level from"));
    ASSERT_TRUE(level);
    EXPECT_FALSE(x.rows().row(Control::picker, TargetField::statusInterval));
    level->field()->setFocus();
    QTest::keyClicks(level->field(), "amp-level");
    x.settle();
    EXPECT_EQ(x.mapping(1).statusShortcut, "amp-level");
    EXPECT_EQ(x.rows().row(Control::command, TargetField::statusShortcut, "Level from"), level);
    auto* refresh = x.rows().row(Control::picker, TargetField::statusInterval);
    ASSERT_TRUE(x.isShown(refresh));
    EXPECT_EQ(refresh->findChild<QComboBox*>()->currentText(), "Every 5 s");
}

TEST(InspectorRowsView, HandOffKindsShowTheirFamilysRowsOrTheSentence) {
    const AppConfig config =
        test::configWith(2, [](EncoderMapping& m) { m.kind = TargetKind::obs; });
    {
        Inspected x(config);
        x.select(2);
        auto* sentence = x.view->findChild<QLabel*>("unavailable");
        ASSERT_TRUE(x.isShown(sentence));
        EXPECT_EQ(sentence->text(), "OBS Studio isn't available in this version of Veldrin.");
    }
    Inspected x(config, ControllerLayout::twister(), true);
    x.select(2);
    EXPECT_TRUE(x.isShown(x.view->findChild<InspectorSlot*>("handOffRows")));
    EXPECT_FALSE(x.view->findChild<QLabel*>("unavailable"));
}

TEST(InspectorRowsView, WheelItemsAreAddedMovedAndRemoved) {
    Inspected x(test::configWith(3, [](EncoderMapping& m) { m.kind = TargetKind::wheel; }));
    x.select(3);
    // The views have no meta-objects of their own: found by name.
    auto* add = static_cast<AddWheelItemMenuView*>(x.view->findChild<QWidget*>("addWheelItem"));
    ASSERT_TRUE(add);
    QMenu* menu = add->button()->menu();
    auto entry = [menu](const QString& title) {
        for (QAction* action : menu->actions()) {
            if (action->text() == title) return action;
        }
        return static_cast<QAction*>(nullptr);
    };
    entry("Toggle Shift")->trigger();
    entry("Run Command")->trigger();
    x.settle();
    ASSERT_EQ(x.mapping(3).wheelItems.size(), 2u);
    auto byIndex = [&](int index) {
        for (auto* widget : x.view->findChildren<QWidget*>("wheelItem")) {
            auto* item = static_cast<WheelItemRowView*>(widget);
            if (item->isVisible() &&
                item->label()->text().startsWith(QString::number(index + 1) + ".")) {
                return item;
            }
        }
        return static_cast<WheelItemRowView*>(nullptr);
    };
    EXPECT_EQ(byIndex(1)->label()->text(), "2. Command");
    EXPECT_FALSE(byIndex(0)->moveUpButton()->isEnabled());
    byIndex(1)->moveUpButton()->click();
    x.settle();
    EXPECT_EQ(byIndex(0)->label()->text(), "1. Command");
    byIndex(0)->removeButton()->click();
    x.settle();
    EXPECT_EQ(x.mapping(3).wheelItems, std::vector<GestureAction>{GestureAction::toggleShift()});

    // "Open App…" runs the panel after the menu closed; the app goes to the captured wheel.
    entry("Open App…")->trigger();
    EXPECT_TRUE(x.appPanelRuns.empty());
    x.settle();
    ASSERT_EQ(x.appPanelRuns.size(), 1u);
    x.pendingApp("org.gnome.Terminal.desktop");
    x.settle();
    EXPECT_EQ(x.mapping(3).wheelItems.back(), GestureAction::openApp("org.gnome.Terminal.desktop"));
}

TEST(InspectorRowsView, PressSectionShowsItsRowsAndNoteUnderTheBox) {
    Inspected x(test::configWith(4, [](EncoderMapping& m) { m.kind = TargetKind::command; }));
    x.select(4);
    PressSectionView& press = x.press();
    EXPECT_TRUE(x.isShown(press.pressing()));
    EXPECT_TRUE(x.isShown(press.pushModePicker()));
    EXPECT_TRUE(x.isShown(press.longPress()));
    press.pushModePicker()->setCurrentIndex(0);
    Q_EMIT press.pushModePicker()->activated(0);
    x.settle();
    EXPECT_EQ(x.mapping(4).pushMode, PushMode::ccToggle);
    EXPECT_FALSE(x.isShown(press.longPress()));
    ASSERT_TRUE(press.footerNote());
    EXPECT_TRUE(x.isShown(press.footerNote()));
    EXPECT_NE(press.footerNote()->parentWidget(), &press);
    EXPECT_TRUE(press.footerNote()->text().startsWith("Use a hold mode"));
}

TEST(InspectorRowsView, ChoosingOpenAppWritesAnEmptyAppThenRunsThePanel) {
    Inspected x(test::configWith(5, [](EncoderMapping& m) { m.kind = TargetKind::command; }));
    x.select(5);
    QMenu* menu = x.press().pressing()->menu();
    Q_EMIT menu->aboutToShow();
    QAction* open = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == "Open App") open = action;
    }
    ASSERT_TRUE(open);
    open->trigger();
    EXPECT_EQ(x.mapping(5).pressAction, GestureAction::openApp(""));
    EXPECT_TRUE(x.appPanelRuns.empty());
    x.settle();
    ASSERT_EQ(x.appPanelRuns.size(), 1u);
    x.pendingApp("org.gnome.Terminal.desktop");
    EXPECT_EQ(x.mapping(5).pressAction, GestureAction::openApp("org.gnome.Terminal.desktop"));
    x.settle();
    EXPECT_TRUE(x.isShown(x.press().pressing()->payloadRow()));
}

// "Open App" for a long press opens "Choose an App" at once; the row's own "Choose…" button
// stands beside it, and neither a click on it nor a press of it opens a second chooser.
TEST(InspectorRowsView, OpenAppOpensOneChooserAtATime) {
    test::FakeWorkspace workspace;
    workspace.names = {{"org.example.Editor.desktop", "Editor"},
                       {"org.example.Player.desktop", "Player"}};
    Inspected x(test::configWith(5, [](EncoderMapping& m) { m.kind = TargetKind::command; }),
                ControllerLayout::twister(), false, [&workspace](Inspected& inspected) {
                    InspectorChooserServices services;
                    services.workspace = &workspace;
                    inspected.setup->choosers = services.choosers();
                });
    const auto openChoosers = [] {
        std::vector<AppChooserDialog*> open;
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* chooser = dynamic_cast<AppChooserDialog*>(widget);
            if (chooser && chooser->isVisible()) open.push_back(chooser);
        }
        return open;
    };
    x.select(5);
    x.view->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(x.view.get()));
    QMenu* menu = x.press().longPress()->menu();
    Q_EMIT menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        if (action->text() == "Open App") action->trigger();
    }
    x.settle();
    ASSERT_EQ(openChoosers().size(), 1u);
    AppChooserDialog* chooser = openChoosers().front();
    EXPECT_TRUE(chooser->isModal());

    QWidget* row = x.press().longPress()->payloadRow();
    ASSERT_TRUE(row);
    AppChooserWidget* app = nullptr;
    for (QWidget* child : row->findChildren<QWidget*>()) {
        if (!app) app = dynamic_cast<AppChooserWidget*>(child);
    }
    ASSERT_TRUE(app);
    QPushButton* choose = app->button();
    ASSERT_TRUE(x.isShown(choose));
    EXPECT_EQ(choose->text(), "Choose…");
    // A click where the button is, as the window system delivers it, then a press of it.
    QWidget* window = choose->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      choose->mapTo(window, choose->rect().center()));
    x.settle();
    EXPECT_EQ(openChoosers(), std::vector<AppChooserDialog*>{chooser});
    choose->click();
    x.settle();
    EXPECT_EQ(openChoosers(), std::vector<AppChooserDialog*>{chooser});

    // Closed, the row's button opens the next one.
    chooser->reject();
    x.settle();
    EXPECT_TRUE(openChoosers().empty());
    choose->click();
    x.settle();
    ASSERT_EQ(openChoosers().size(), 1u);
    openChoosers().front()->reject();
    x.settle();
}

TEST(InspectorRowsView, AppRowsOpenTheControllersPageForSetups) {
    Inspected x(test::configWith(6, [](EncoderMapping& m) {
        m.kind = TargetKind::app;
        m.appPress = AppPress::switchSetup;
    }));
    std::vector<SettingsPage> opened;
    x.setup->showSettingsPage = [&opened](const SettingsPage& page) { opened.push_back(page); };
    x.select(6);
    auto* button = x.view->findChild<QPushButton*>("setupsButton");
    ASSERT_TRUE(x.isShown(button));
    EXPECT_EQ(button->text(), "Setups…");
    button->click();
    EXPECT_EQ(opened, (std::vector<SettingsPage>{
                          SettingsPage{SettingsPage::Controller{x.engine.layout().shortName}}}));
    x.engine.setups().saveSetup("Live");
    x.settle();
    EXPECT_FALSE(x.isShown(x.view->findChild<QPushButton*>("setupsButton")));
}

TEST(InspectorRowsView, TheFlaggedControlRingsItsFirstRowToFill) {
    Inspected x(test::configWith(1, [](EncoderMapping& m) { m.kind = TargetKind::command; }));
    x.select(1);
    // Whether an active ring lies around the command field of the row titled `label`.
    auto ringOn = [&x](TargetField field, const std::string& label) {
        auto* command = static_cast<CommandField*>(x.rows().row(Control::command, field, label));
        QWidget* text = command->field();
        for (QWidget* child : x.view->findChildren<QWidget*>()) {
            auto* overlay = dynamic_cast<AttentionRingOverlay*>(child);
            if (!overlay || !overlay->isActive()) continue;
            const QRect ring(overlay->mapToGlobal(QPoint(0, 0)), overlay->size());
            if (ring.contains(text->mapToGlobal(text->rect().center()))) return true;
        }
        return false;
    };
    EXPECT_FALSE(ringOn(TargetField::parameter, "On press"));
    x.attention.flag(1);
    x.settle();
    EXPECT_TRUE(ringOn(TargetField::parameter, "On press"));
    EXPECT_FALSE(ringOn(TargetField::turnShortcut, "On turn"));
}

// A key field standing in for the recorder's: it remembers which field it is and writes what
// the test "records".
class FakeKeyField : public BoundField {
  public:
    FakeKeyField(std::function<std::string()> id, FieldBinding<std::optional<KeyAction>> keys)
        : id_(std::move(id)), keys_(std::move(keys)) {
        setObjectName("fakeKeys");
    }
    void refresh() override { shownID = id_(); }
    void record(const KeyAction& action) { keys_.set(action); }
    std::string shownID;

  private:
    std::function<std::string()> id_;
    FieldBinding<std::optional<KeyAction>> keys_;
};

TEST(InspectorRowsView, KeyFieldsAreNamedByLayerGestureAndWheelItem) {
    AppConfig config = test::configWith(17, [](EncoderMapping& m) {
        m.kind = TargetKind::command;
        m.pressAction = GestureAction::pressKeys(std::nullopt);
    });
    EncoderMapping wheel = config.mapping(256 + 5);
    wheel.kind = TargetKind::wheel;
    wheel.wheelItems = {GestureAction::pressKeys(std::nullopt)};
    config.setMapping(wheel);
    Inspected x(config, ControllerLayout::twister(), false, [](Inspected& inspected) {
        inspected.setup->choosers.keys = [](std::function<std::string()> id,
                                            FieldBinding<std::optional<KeyAction>> keys) {
            return new FakeKeyField(std::move(id), std::move(keys));
        };
    });
    x.selectAt(1, 1);  // slot 17
    auto fields = [&x] {
        std::vector<std::string> ids;
        for (QWidget* w : x.view->findChildren<QWidget*>("fakeKeys")) {
            if (x.isShown(w)) ids.push_back(static_cast<FakeKeyField*>(w)->shownID);
        }
        return ids;
    };
    EXPECT_EQ(fields(), std::vector<std::string>{"17.Pressing"});
    static_cast<FakeKeyField*>(x.view->findChild<QWidget*>("fakeKeys"))
        ->record(KeyAction::media(MediaKey::mute));
    EXPECT_EQ(x.mapping(17).pressAction,
              GestureAction::pressKeys(KeyAction::media(MediaKey::mute)));

    x.selectAt(0, 5, true);
    EXPECT_EQ(fields(), std::vector<std::string>{"261.wheel.0"});
}

// Pictures for a person to look at; written under the build folder, never compared.
void snapshot(QWidget& view, const QString& name) {
    QApplication::processEvents();
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    view.grab().save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/") + name + ".png");
}

// The rows with the app's real choosers: a UA Console that lists two channels, the one key
// recorder and the learn writer.
struct RealChoosers {
    test::ManualScheduler time;
    test::InMemoryStore store;
    test::UAConsoleFixture console{
        time,
        store,
        {test::uaChannel(kMicPath, "Mic 1", UAChannel::Kind::input),
         test::uaChannel("/devices/0/inputs/1", "Guitar & Bass", UAChannel::Kind::input)}};
    // No keyboard map: keys are read from the events.
    KeyRecorder recorder{KeyEventMonitor::maker(nullptr)};
    UALearnWriter writer{console.session, console.catalog, [] { return nullptr; }};
    test::FakeProcessRunner processes{time};
    ShortcutLibrary shortcuts{processes, ShortcutLibrary::kTool, "en_US"};
    test::FakeWorkspace workspace;
    test::FakeHttpClient http{time};
    test::FakeServiceBrowser browser;
    HueBridgeClient hue{{http, browser, time, store, "Studio"}};
    std::vector<SettingsPage> pagesShown;

    static constexpr const char* kMicPath = "/devices/0/inputs/0";

    void install(Inspected& x) {
        InspectorChooserServices services;
        services.uaCatalog = &console.catalog;
        services.uaLearn = &console.session;
        services.uaLearnWriter = &writer;
        services.keyRecorder = &recorder;
        services.shortcuts = &shortcuts;
        services.workspace = &workspace;
        services.hue = &hue;
        services.showSettingsPage = [this](const SettingsPage& page) {
            pagesShown.push_back(page);
        };
        x.setup->choosers = services.choosers();
        x.setup->sources.uaChannel = [this](const std::string& path) {
            return console.catalog.channel(path);
        };
    }
};

void change(AppConfig& config, std::int64_t id, const std::function<void(EncoderMapping&)>& edit) {
    EncoderMapping m = config.mapping(id);
    edit(m);
    config.setMapping(m);
}

// The widget of type T in `row` (the choosers have no meta-object of their own to find them by).
template <typename T>
T* chooserIn(QWidget* row) {
    if (!row) return nullptr;
    if (auto* self = dynamic_cast<T*>(row)) return self;
    for (QWidget* child : row->findChildren<QWidget*>()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

// Knobs 1 and 2 of the main layer on one target kind.
AppConfig twoControlsOf(TargetKind kind, const std::function<void(EncoderMapping&)>& more = {}) {
    AppConfig config;
    for (const std::int64_t id : {0, 1}) {
        change(config, id, [&](EncoderMapping& m) {
            m.kind = kind;
            if (more) more(m);
        });
    }
    return config;
}

TEST(InspectorRealChoosers, AKeyRowKeepsItsRecordingAcrossARedrawAndEndsItOnAnotherControl) {
    RealChoosers real;
    Inspected x(twoControlsOf(TargetKind::keyboard), ControllerLayout::twister(), false,
                [&real](Inspected& inspected) { real.install(inspected); });
    x.select(0);
    auto pressField = [&x] {
        return chooserIn<KeyActionFieldWidget>(x.rows().row(Control::keys, TargetField::keyPush));
    };
    KeyActionFieldWidget* field = pressField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->recordButton()->text(), "Record Shortcut");

    field->recordButton()->click();
    ASSERT_EQ(*real.recorder.recordingID(), std::optional<std::string>("0.push"));
    x.edit(0, [](EncoderMapping& m) { m.keyStep = 3; });  // the rows are drawn again
    EXPECT_EQ(pressField(), field) << "the row keeps its field";
    EXPECT_EQ(*real.recorder.recordingID(), std::optional<std::string>("0.push"));
    QTest::keyClick(x.view.get(), Qt::Key_K);
    EXPECT_EQ(x.mapping(0).keyPush, KeyAction::combo(KeyCombo{40, {}, "K"}));
    EXPECT_EQ(field->recordButton()->text(), "K");

    field->recordButton()->click();
    x.select(1);
    EXPECT_EQ(*real.recorder.recordingID(), std::nullopt)
        << "the field moved to another control ends its recording";
    QTest::keyClick(x.view.get(), Qt::Key_J);
    EXPECT_EQ(x.mapping(0).keyPush, KeyAction::combo(KeyCombo{40, {}, "K"}));
    EXPECT_EQ(x.mapping(1).keyPush, std::nullopt);
}

TEST(InspectorRealChoosers, TypingAStatusShortcutKeepsTheFieldWhileTheRefreshRowAppears) {
    RealChoosers real;
    Inspected x(twoControlsOf(TargetKind::keyboard), ControllerLayout::twister(), false,
                [&real](Inspected& inspected) { real.install(inspected); });
    x.select(0);
    auto* chooser = chooserIn<ShortcutChooserWidget>(
        x.rows().row(Control::shortcut, TargetField::statusShortcut));
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->field()->placeholderText(), "None (re-centers)");
    EXPECT_FALSE(x.rows().row(Control::picker, TargetField::statusInterval));

    chooser->field()->setFocus();
    QTest::keyClicks(chooser->field(), "Get Volume");
    x.settle();
    EXPECT_EQ(x.mapping(0).statusShortcut, "Get Volume");
    EXPECT_TRUE(x.isShown(x.rows().row(Control::picker, TargetField::statusInterval)));
    EXPECT_EQ(chooserIn<ShortcutChooserWidget>(
                  x.rows().row(Control::shortcut, TargetField::statusShortcut)),
              chooser);
    EXPECT_TRUE(chooser->field()->hasFocus());
    EXPECT_EQ(chooser->field()->text(), "Get Volume");
}

TEST(InspectorRealChoosers, ShortcutsTypedForAWheelItemOrAPressGoIntoThatItemOrAction) {
    RealChoosers real;
    AppConfig config;
    change(config, 0, [](EncoderMapping& m) {
        m.kind = TargetKind::wheel;
        m.wheelItems = {GestureAction::runShortcut("Dim"), GestureAction::runShortcut("Bright")};
    });
    change(config, 1, [](EncoderMapping& m) {
        m.kind = TargetKind::command;
        m.pressAction = GestureAction::runShortcut("");
    });
    Inspected x(config, ControllerLayout::twister(), false,
                [&real](Inspected& inspected) { real.install(inspected); });
    auto type = [&x](ShortcutChooserWidget* chooser, const QString& name) {
        ASSERT_TRUE(chooser);
        chooser->field()->setFocus();
        chooser->field()->selectAll();
        QTest::keyClicks(chooser->field(), name);
        x.settle();
    };
    x.select(0);
    type(chooserIn<ShortcutChooserWidget>(
             x.rows().row(Control::wheelItem, TargetField::none, "", 1)),
         "Lights");
    EXPECT_EQ(x.mapping(0).wheelItems,
              (std::vector<GestureAction>{GestureAction::runShortcut("Dim"),
                                          GestureAction::runShortcut("Lights")}));

    x.select(1);
    type(chooserIn<ShortcutChooserWidget>(x.view->findChild<QWidget*>("payloadRow")), "Night");
    EXPECT_EQ(x.mapping(1).pressAction, GestureAction::runShortcut("Night"));
}

TEST(InspectorRealChoosers, TheHueRowWithoutABridgeOpensTheHuePage) {
    RealChoosers real;
    Inspected x(twoControlsOf(TargetKind::hueLight), ControllerLayout::twister(), false,
                [&real](Inspected& inspected) { real.install(inspected); });
    x.select(0);
    auto* chooser = chooserIn<HueResourceChooserWidget>(
        x.rows().row(Control::hueResource, TargetField::parameter));
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(chooser->connectButton()->isVisibleTo(x.view.get()));
    chooser->connectButton()->click();
    EXPECT_EQ(real.pagesShown,
              std::vector<SettingsPage>{SettingsPage{SettingsPage::Control{ControlPage::hue}}});
}

TEST(InspectorRealChoosers, AChannelChosenThroughTheRowIsOneWriteToTheControlItOpenedFor) {
    RealChoosers real;
    Inspected x(twoControlsOf(TargetKind::uaConsole,
                              [](EncoderMapping& m) {
                                  m.parameter = RealChoosers::kMicPath;
                                  m.uaTurn = "FaderLevelTapered";
                                  m.uaPush = "Mute";
                              }),
                ControllerLayout::twister(), false,
                [&real](Inspected& inspected) { real.install(inspected); });
    x.select(0);
    QWidget* row = x.rows().row(Control::uaChannel, TargetField::parameter);
    ASSERT_TRUE(row);
    auto* chooser = chooserIn<UAChannelChooserWidget>(row);
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->button()->title(), "Mic 1");
    QWidget* turnRow = x.rows().row(Control::uaControl, TargetField::uaTurn);
    ASSERT_TRUE(turnRow);
    EXPECT_EQ(chooserIn<UAControlPickerWidget>(turnRow)->button()->title(), "Fader");

    int writes = 0;
    Connection counting =
        x.engine.publishedConfig().changed.connect([&writes](const AppConfig&) { ++writes; });
    chooser->button()->showPopUp();
    QMenu* menu = chooser->button()->popUpMenu();
    ASSERT_TRUE(menu);
    x.select(1);  // the inspector moves on while the menu is open
    test::findAction(menu, "Guitar && Bass")->trigger();
    menu->hide();
    x.settle();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(x.mapping(0).parameter, "/devices/0/inputs/1");
    EXPECT_EQ(x.mapping(1).parameter, RealChoosers::kMicPath);
}

TEST(InspectorRealChoosers, TheLearnRowKeepsItsRunAcrossARedrawAndStopsOnAnotherControl) {
    RealChoosers real;
    Inspected x(twoControlsOf(TargetKind::uaConsole,
                              [](EncoderMapping& m) { m.parameter = RealChoosers::kMicPath; }),
                ControllerLayout::twister(), false,
                [&real](Inspected& inspected) { real.install(inspected); });
    x.select(0);
    QWidget* row = x.rows().row(Control::uaLearn);
    ASSERT_TRUE(row);
    auto* learn = dynamic_cast<UALearnRowWidget*>(row) ? dynamic_cast<UALearnRowWidget*>(row)
                                                       : row->findChild<UALearnRowWidget*>();
    ASSERT_TRUE(learn);
    EXPECT_EQ(learn->caption()->text(), "Click Learn, then move a control in Console");

    learn->learnButton()->click();
    real.console.settle();
    x.settle();
    ASSERT_TRUE(learn->doneButton()->isVisibleTo(x.view.get()));
    x.edit(0, [](EncoderMapping& m) { m.uaTurn = "Gain"; });  // the rows are drawn again
    real.console.settle();
    EXPECT_EQ(x.rows().row(Control::uaLearn), row) << "the row keeps its learn row";
    EXPECT_TRUE(learn->doneButton()->isVisibleTo(x.view.get())) << "the run goes on";

    x.select(1);
    real.console.settle();
    EXPECT_FALSE(learn->doneButton()->isVisibleTo(x.view.get()));
    EXPECT_EQ(*real.console.session.slot(), std::nullopt);
}

TEST(InspectorRowsPictures, UAConsoleAndKeyRowsWithTheRealChoosers) {
    RealChoosers real;
    AppConfig config = twoControlsOf(TargetKind::uaConsole, [](EncoderMapping& m) {
        m.parameter = RealChoosers::kMicPath;
        m.uaTurn = "FaderLevelTapered";
        m.uaPush = "Mute";
    });
    change(config, 2, [](EncoderMapping& m) {
        m.kind = TargetKind::keyboard;
        m.keyTurnRight = KeyAction::media(MediaKey::volumeUp);
        m.keyPush =
            KeyAction::combo(KeyCombo{40, {KeyModifiers::control, KeyModifiers::shift}, "K"});
        m.statusShortcut = "Get Volume";
    });
    change(config, 3, [](EncoderMapping& m) {
        m.kind = TargetKind::wheel;
        m.wheelItems = {GestureAction::openApp("org.example.Editor.desktop"),
                        GestureAction::openApp("org.example.Gone.desktop")};
    });
    change(config, 4, [](EncoderMapping& m) { m.kind = TargetKind::hueLight; });
    real.workspace.names = {{"org.example.Editor.desktop", "Editor"}};
    real.workspace.icons = {{"org.example.Editor.desktop", "accessories-text-editor"}};
    Inspected x(config, ControllerLayout::twister(), false,
                [&real](Inspected& inspected) { real.install(inspected); });
    x.select(0);
    snapshot(*x.view, "inspector-rows-ua-real");
    x.select(2);
    snapshot(*x.view, "inspector-rows-keys-real");
    x.select(3);
    snapshot(*x.view, "inspector-rows-wheel-real");
    x.select(4);
    snapshot(*x.view, "inspector-rows-hue-real");
}

TEST(InspectorRowsPictures, RowsOfEachKindPressSectionsAndTheGestureMenu) {
    HueResource plug;
    plug.hueID = "13";
    plug.name = "Plug";
    plug.supports = std::set<HueControl>{};
    AppConfig config;
    auto set = [&config](std::int64_t id, const std::function<void(EncoderMapping&)>& change) {
        EncoderMapping m = config.mapping(id);
        change(m);
        config.setMapping(m);
    };
    set(0, [](EncoderMapping& m) {
        m.kind = TargetKind::keyboard;
        m.keyTurnRight = KeyAction::media(MediaKey::volumeUp);
        m.statusShortcut = "Get Volume";
    });
    set(1, [](EncoderMapping& m) {
        m.kind = TargetKind::command;
        m.parameter = "ssh amp 'power on'";
        m.longPress = GestureAction::stepLevel(0.05);
        m.doublePress = GestureAction::runShortcut("Lights Off");
    });
    set(2, [](EncoderMapping& m) {
        m.kind = TargetKind::uaConsole;
        m.parameter = "/devices/0/inputs/0";
        m.uaTurn = "FaderLevelTapered";
        m.uaPush = "Mute";
    });
    set(3, [](EncoderMapping& m) {
        m.kind = TargetKind::hueLight;
        m.parameter = "13";
    });
    set(4, [](EncoderMapping& m) {
        m.kind = TargetKind::wheel;
        m.wheelItems = {GestureAction::openApp("org.gnome.Terminal.desktop"),
                        GestureAction::runCommand("ssh amp 'power on'"),
                        GestureAction::obsScene("Camera"), GestureAction::toggleShift()};
    });
    set(5, [](EncoderMapping& m) {
        m.kind = TargetKind::app;
        m.appPress = AppPress::goToBank;
    });
    set(6, [](EncoderMapping& m) {
        m.kind = TargetKind::shift;
        m.pushTurn = PushTurnAction::alternate;
    });
    set(7, [](EncoderMapping& m) {
        m.kind = TargetKind::obs;
        m.pushMode = PushMode::ccToggle;
    });
    set(8, [](EncoderMapping& m) { m.kind = TargetKind::shortcut; });
    set(256 + 1, [](EncoderMapping& m) { m.kind = TargetKind::spotifyVolume; });
    UAChannel mic;
    mic.path = "/devices/0/inputs/0";
    mic.name = "Mic 1";
    mic.kind = UAChannel::Kind::input;
    const QString theme = QIcon::themeName();
    QIcon::setThemeName("Adwaita");
    for (const bool dark : {false, true}) {
        const QString look = dark ? "-dark" : "";
        Inspected x(config);
        x.setup->sources.uaChannel = [&mic](const std::string& path) {
            return path == mic.path ? &mic : nullptr;
        };
        x.setup->sources.hueResources = [&plug] { return std::vector<HueResource>{plug}; };
        x.engine.scenes().saveSnapshot("Scene 1");
        x.view->setPalette(dark ? AppearanceApplier::darkPalette()
                                : AppearanceApplier::lightPalette());
        const std::pair<int, const char*> shots[] = {
            {0, "keys"}, {1, "command"}, {2, "ua"},  {3, "hue-on-off"}, {4, "wheel"},
            {5, "app"},  {6, "shift"},   {7, "obs"}, {8, "shortcut"},
        };
        for (const auto& [knob, name] : shots) {
            x.select(knob);
            x.view->refresh();
            snapshot(*x.view, QStringLiteral("inspector-rows-%1%2").arg(name, look));
        }
        x.select(1, true);
        snapshot(*x.view, "inspector-rows-shift-layer" + look);
        x.select(1);
        QMenu* menu = x.press().pressing()->menu();
        Q_EMIT menu->aboutToShow();
        menu->popup(x.view->mapToGlobal(QPoint(120, 200)));
        QApplication::processEvents();
        snapshot(*menu, "inspector-gesture-menu" + look);
        menu->hide();
    }
    QIcon::setThemeName(theme);
}

}  // namespace
}  // namespace veldrin
