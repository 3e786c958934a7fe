#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "Support/SettingsSectionsFixture.h"
#include "Veldrin/UI/Inspector/ChooserPictures.h"
#include "Veldrin/UI/Inspector/ChooserPopUpButton.h"
#include "Veldrin/UI/Inspector/InspectorRowsSetup.h"
#include "Veldrin/UI/Inspector/KnobInspectorView.h"
#include "Veldrin/UI/Inspector/KnobRowsView.h"
#include "Veldrin/UI/Inspector/OutsideKnobRows.h"
#include "Veldrin/UI/Models/Common/LabelSources.h"
#include "Veldrin/UI/Models/Dashboard/ControlAttention.h"
#include "Veldrin/UI/Models/Dashboard/KnobClipboard.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "Veldrin/UI/Models/Inspector/AppLinkKnobRows.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "VeldrinCore/Targets/OBS/OBSCatalog.h"

namespace veldrin::test::outside_knob_rows_view_tests {
namespace {

// The knob rows of each outside party in a window of the inspector's width, over the clients
// of the settings pages on their fakes. Pictures are written under the build folder for a look
// by eye and never compared.
const KnobRow& rowOfKey(const KnobRowsView& view, const std::string& key) {
    for (const KnobRow& row : view.rows()) {
        if (row.key == key) return row;
    }
    ADD_FAILURE() << "no row " << key;
    static const KnobRow none;
    return none;
}

class OutsideKnobRowsView : public ::testing::Test, protected SettingsSectionsFixture {
  protected:
    OutsideKnobRowsView() {
        make();
        setup.showSettingsPage = [this](const SettingsPage& page) { opened.push_back(page); };
        addOutsideKnobRows(setup, {.mackie = &mackie,
                                   .live = &live,
                                   .obs = &obs,
                                   .obsCatalog = &catalog,
                                   .radioRA2 = &radioRA2});
    }

    ControlEngine& twister() { return engine("Twister"); }

    void edit(std::int64_t id, const std::function<void(EncoderMapping&)>& change) {
        twister().modifyConfig([&](AppConfig& c) {
            EncoderMapping m = c.mapping(id);
            change(m);
            c.setMapping(m);
        });
    }

    // Shows the rows of layer `id` in a window; its kind is the mapping's.
    KnobRowsView& show(std::int64_t id, InspectorSlot* made = nullptr) {
        if (!made) made = setup.handOffs.at(twister().config().mapping(id).kind)(twister());
        view = static_cast<KnobRowsView*>(made);
        shownID = id;
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(16, 16, 16, 16);
        layout->addWidget(view);
        layout->addStretch(1);
        view->redraw = [this] { redisplay(); };
        redisplay();
        window->resize(340, 260);
        window->show();
        settleWidgets();
        return *view;
    }
    void redisplay() {
        if (view) view->display(KnobInspector(twister(), shownID));
        settleWidgets();
    }
    void picture(const QString& name) {
        redisplay();
        window->adjustSize();
        window->resize(340, std::max(120, window->sizeHint().height()));
        settleWidgets();
        const QImage image = window->grab().toImage();
        QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
        image.save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/knob-rows-") + name + ".png");
    }
    // The picture of the window with the menu of row `key` open.
    void menuPicture(const std::string& key, const QString& name) {
        auto* button = menuButton(key);
        ASSERT_TRUE(button);
        button->showPopUp();
        settleWidgets();
        savePicture(screenPicture(window.get(), {button->popUpMenu()}), "knob-rows-" + name);
        button->popUpMenu()->hide();
    }
    // Chooses the entry titled `title` in the menu of row `key`, as a click does.
    void choose(const std::string& key, const QString& title) {
        auto* button = menuButton(key);
        ASSERT_TRUE(button);
        button->showPopUp();
        settleWidgets();
        for (QAction* action : button->popUpMenu()->actions()) {
            if (action->text() == title) {
                action->trigger();
                button->popUpMenu()->hide();
                settleWidgets();
                redisplay();
                return;
            }
        }
        FAIL() << "no entry " << title.toStdString();
    }
    // The pop-up button of row `key` (found by name: it has no meta-object of its own).
    ChooserPopUpButton* menuButton(const std::string& key) const {
        QWidget* row = view->row(key);
        return row ? static_cast<ChooserPopUpButton*>(row->findChild<QWidget*>("menuButton"))
                   : nullptr;
    }
    QString warning() const {
        auto* text = view->findChild<QLabel*>("warningText");
        return text && text->isVisibleTo(window.get()) ? text->text() : QString();
    }

    void logicConnects() {
        logicNames(0, {"Kick", "Snare", "Bass", "", "Keys", "Vox", "Pad", "FX"});
    }
    void obsConnects() {
        obsServer.handlers["GetInputList"] = [](const Json&) -> std::optional<Json> {
            return Json{{"inputs", {{{"inputName", "Mic/Aux"}}, {{"inputName", "Desktop Audio"}}}}};
        };
        obsServer.handlers["GetSceneItemList"] = [](const Json&) -> std::optional<Json> {
            return Json{{"sceneItems", {{{"sourceName", "Camera"}}, {{"sourceName", "Slides"}}}}};
        };
        obsServer.handlers["GetSourceFilterList"] = [](const Json&) -> std::optional<Json> {
            return Json{{"filters", {{{"filterName", "Noise Gate"}}}}};
        };
        obsServer.accept();
        for (int i = 0; i < 5; ++i) obsServer.pump();
    }
    void repeaterConnects() {
        FakeStreamSocket* socket = sockets.lastConnection;
        socket->acceptConnection();
        socket->peerSends("login: ");
        socket->peerSends("password: ");
        socket->peerSends("\r\nGNET> ");
        http.respond(0, 200,
                     "<Project><Area Name=\"Kitchen\"><Output IntegrationID=\"5\" Name=\"Pendant\" "
                     "OutputType=\"INC\"/><Output IntegrationID=\"6\" Name=\"Blind\" "
                     "OutputType=\"SYSTEM_SHADE\"/></Area><Area Name=\"Den\"><Output "
                     "IntegrationID=\"9\" Name=\"Fan\" OutputType=\"NON_DIM\"/></Area></Project>");
    }

    OBSCatalog catalog{obs};
    InspectorRowsSetup setup;
    std::vector<SettingsPage> opened;
    std::unique_ptr<QWidget> window;
    KnobRowsView* view = nullptr;
    std::int64_t shownID = 0;
};

TEST_F(OutsideKnobRowsView, LogicStartsTheEmulationAndLeadsToItsPageWhileAway) {
    edit(0, [](EncoderMapping& m) { m.kind = TargetKind::daw; });
    EXPECT_FALSE(mackie.isStarted());
    show(0);
    EXPECT_TRUE(mackie.isStarted());
    EXPECT_EQ(warning(), "The DAW isn't connected");
    view->findChild<QPushButton*>("settingsButton")->click();
    EXPECT_EQ(opened, (std::vector<SettingsPage>{SettingsPage::control(ControlPage::daw)}));
    picture("logic-not-connected");

    logicConnects();
    settleWidgets();
    EXPECT_EQ(warning(), "");
    choose("turn", "V-Pot (Pan, Plug-in…)");
    EXPECT_EQ(twister().config().mapping(0).dawPush, DAWPush::vpotPress);
    choose("track", "3: Bass");
    EXPECT_EQ(twister().config().mapping(0).dawStrip, 3);
    picture("logic-connected");
    menuPicture("press", "logic-press-menu");
}

TEST_F(OutsideKnobRowsView, MIDIOutStepsItsNumbers) {
    edit(35, [](EncoderMapping& m) { m.kind = TargetKind::midi; });
    show(35);
    auto* cc = view->row("turnCC");
    ASSERT_TRUE(cc);
    EXPECT_EQ(cc->findChild<QLabel*>("numberValue")->text(), "23");
    cc->findChild<QToolButton*>("stepUp")->click();
    redisplay();
    EXPECT_EQ(twister().config().mapping(35).midiTurnCC, 24);
    EXPECT_EQ(view->row("turnCC"), cc);
    EXPECT_EQ(cc->findChild<QLabel*>("numberValue")->text(), "24");
    static_cast<QCheckBox*>(view->row("toggles"))->click();
    redisplay();
    EXPECT_TRUE(twister().config().mapping(35).midiPushToggles);
    picture("midi");
}

TEST_F(OutsideKnobRowsView, OBSIsUsedWhileShownAndLoadsItsNamesInOrder) {
    installOBS();
    writeOBSOwnSettings(true, 4455, "");
    edit(1, [](EncoderMapping& m) {
        m.kind = TargetKind::obs;
        m.obsTurn = OBSTurn::none;
        m.obsPush = OBSPush::sourceVisible;
        m.obsScene = "Live";
    });
    const int users = obs.users();
    show(1);
    EXPECT_EQ(obs.users(), users + 1);
    webSockets.last->drop();
    settleWidgets();
    redisplay();
    EXPECT_EQ(warning(), "OBS isn't running");
    EXPECT_EQ(view->findChild<QPushButton*>("settingsButton")->text(), "OBS Settings…");
    ASSERT_TRUE(view->row("sourceField"));
    EXPECT_EQ(view->row("sourceField")->findChild<QLineEdit*>()->placeholderText(), "Name in OBS");
    picture("obs-not-connected");
    window->hide();
    EXPECT_EQ(obs.users(), users);
    window->show();
    EXPECT_EQ(obs.users(), users + 1);

    scheduler.advance(30);
    obsConnects();
    settleWidgets();
    redisplay();
    obsServer.pump();
    redisplay();
    std::vector<std::string> loads;
    for (const auto& type : obsServer.requestTypes()) {
        if (type.rfind("Get", 0) == 0 && type != "GetVersion" && type != "GetSceneList") {
            loads.push_back(type);
        }
    }
    ASSERT_GE(loads.size(), 2u);
    EXPECT_EQ(loads[0], "GetInputList");
    EXPECT_EQ(loads[1], "GetSceneItemList");
    EXPECT_EQ(warning(), "");
    ASSERT_TRUE(view->row("source"));
    choose("source", "Slides");
    EXPECT_EQ(twister().config().mapping(1).obsItem, "Slides");
    picture("obs-connected");
    menuPicture("source", "obs-source-menu");
    window.reset();
    EXPECT_EQ(obs.users(), users);
}

TEST_F(OutsideKnobRowsView, LiveIsUsedWhileShown) {
    edit(2, [](EncoderMapping& m) {
        m.kind = TargetKind::live;
        m.liveTurn = LiveTurn::volume;
        m.liveTrack = -2;
    });
    const int users = live.users();
    show(2);
    EXPECT_EQ(live.users(), users + 1);
    EXPECT_EQ(warning(), "Ableton Live isn't connected");
    picture("live-not-connected");
    liveReports({{"type", "tracks"},
                 {"tracks", {{{"name", "Drums"}}, {{"name", "Bass"}}, {{"name", "Keys"}}}},
                 {"selected", 0}});
    liveReports({{"type", "box"}, {"tracks", {1, 0, 2}}, {"offset", 0}});
    settleWidgets();
    redisplay();
    EXPECT_EQ(warning(), "");
    picture("live-connected");
    menuPicture("track", "live-track-menu");
    window.reset();
    EXPECT_EQ(live.users(), users);
}

TEST_F(OutsideKnobRowsView, RadioRA2IsUsedWhileShown) {
    edit(3, [](EncoderMapping& m) { m.kind = TargetKind::radioRA2; });
    const int users = radioRA2.users();
    show(3);
    EXPECT_EQ(radioRA2.users(), users + 1);
    EXPECT_EQ(warning(), "No repeater address");
    picture("radiora2-not-connected");
    radioRA2.setSettings({"10.0.0.5", "", ""});
    repeaterConnects();
    settleWidgets();
    redisplay();
    EXPECT_EQ(warning(), "");
    choose("light", "Pendant");
    EXPECT_EQ(twister().config().mapping(3).ra2ID, 5);
    picture("radiora2-connected");
    menuPicture("light", "radiora2-light-menu");
    window.reset();
    EXPECT_EQ(radioRA2.users(), users);
}

// The app link's rows over a list of apps the test gives.
TEST_F(OutsideKnobRowsView, OtherApps) {
    edit(4, [](EncoderMapping& m) {
        m.kind = TargetKind::appLink;
        m.linkApp = "org.mixer";
    });
    std::map<std::string, AppLink::App> apps;
    auto rows = [&apps](ControlEngine& engine, const KnobInspector& inspector) {
        return AppLinkKnobRows(KnobRowsContext::of(engine, inspector), apps).rows();
    };
    show(4, new KnobRowsView(twister(), {rows, {}, {}, {}, {}}, {}));
    picture("applink-none");
    AppLink::Control fader;
    fader.id = "main";
    fader.name = "Main Fader";
    fader.kind = AppLink::Kind::level;
    fader.group = "Mix";
    AppLink::Control meter = fader;
    meter.id = "meter";
    meter.name = "Output";
    meter.kind = AppLink::Kind::meter;
    apps["org.mixer"] = {"org.mixer", "Mixer & Co", {fader, meter}, true};
    apps["org.notes"] = {"org.notes", "notes", {}, false};
    redisplay();
    EXPECT_EQ(menuButton("app")->title(), "Mixer & Co");
    choose("control", "Main Fader");
    EXPECT_EQ(twister().config().mapping(4).linkKind, "level");
    picture("applink-connected");
    menuPicture("app", "applink-app-menu");
}

// The rows in the whole inspector, as the window shows them: a flagged OBS knob with nothing
// chosen rings its input; the rows go (and stop using OBS) when the kind changes.
TEST_F(OutsideKnobRowsView, InTheInspector) {
    edit(5, [](EncoderMapping& m) { m.kind = TargetKind::obs; });
    PanelState panel(defaults, std::nullopt);
    KnobSelection selection(defaults, std::nullopt);
    InspectorAttention attention(scheduler);
    KnobClipboard clipboard;
    LabelSources labels;
    auto shared = std::make_shared<InspectorRowsSetup>(setup);
    KnobInspectorView inspector(KnobInspectorView::Setup{twister(), panel, selection, attention,
                                                         clipboard, labels, defaults,
                                                         makeInspectorSlots(shared)});
    inspector.resize(340, 560);
    inspector.show();
    selection.setKnob(5);
    attention.flag(5);
    scheduler.advance(0.1);
    for (int i = 0; i < 20; ++i) settleWidgets();
    const int users = obs.users();
    // (The views have no meta-object of their own: found by name.)
    auto* rows = static_cast<KnobRowsView*>(inspector.findChild<QWidget*>("knobRows"));
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rowOfKey(*rows, "inputField").hasAttention);
    EXPECT_GE(users, 1);
    savePicture(inspector.grab().toImage(), "knob-rows-obs-in-inspector");

    edit(5, [](EncoderMapping& m) { m.kind = TargetKind::midi; });
    scheduler.advance(1);
    for (int i = 0; i < 5; ++i) settleWidgets();
    EXPECT_EQ(obs.users(), users - 1);
    savePicture(inspector.grab().toImage(), "knob-rows-midi-in-inspector");
}

}  // namespace
}  // namespace veldrin::test::outside_knob_rows_view_tests
