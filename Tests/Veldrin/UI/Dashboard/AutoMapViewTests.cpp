#include "Veldrin/UI/Dashboard/AutoMapView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "Support/DeviceManagerFixture.h"
#include "Support/EngineFixture.h"
#include "Support/FakeAutoMapSources.h"
#include "Support/FakeSocketFactory.h"
#include "Support/SequentialRandomSource.h"
#include "Veldrin/UI/Dashboard/DashboardView.h"
#include "Veldrin/UI/Dashboard/UAMapBanner.h"
#include "Veldrin/UI/Models/Common/LabelSources.h"
#include "Veldrin/UI/Models/Dashboard/FaceZoom.h"
#include "Veldrin/UI/Models/Dashboard/KnobClipboard.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "Veldrin/UI/Models/Dashboard/UAMapOffer.h"
#include "Veldrin/UI/Shell/AppearanceApplier.h"
#include "VeldrinCore/Targets/UA/UAMixerCatalog.h"
#include "VeldrinCore/Targets/UA/UAMixerClient.h"

namespace veldrin {
namespace {

UAChannel uaChannel(const std::string& name, int n, UAChannel::Kind kind = UAChannel::Kind::input) {
    UAChannel channel;
    channel.path = "/devices/0/inputs/" + std::to_string(n);
    channel.name = name;
    channel.kind = kind;
    channel.deviceName = "Apollo Twin";
    return channel;
}

// A dashboard of a Twister whose engine offers what `sources` holds, with the UA Console
// catalog cached as an earlier run left it.
struct Dashboard {
    test::EngineFixture f;
    test::FakeAutoMapSources sources;
    test::FakeSocketFactory sockets{f.scheduler};
    test::SequentialRandomSource random;
    UAMixerClient client{sockets, f.scheduler, random};
    std::unique_ptr<UAMixerCatalog> catalog;
    ControlEngine* engine = nullptr;
    std::unique_ptr<PanelState> panel;
    std::unique_ptr<KnobSelection> selection;
    FaceZoom zoom{f.defaults};
    KnobClipboard clipboard;
    LabelSources labels;
    std::optional<std::string> liveDevice;
    std::vector<SettingsPage> opened;
    std::unique_ptr<DashboardView> view;

    explicit Dashboard(std::vector<UAChannel> cached = {}) {
        if (!cached.empty()) {
            const std::string text = toJson(cached).dump();
            f.defaults.setData(UAMixerCatalog::kCacheKey, Bytes(text.begin(), text.end()));
        }
        catalog = std::make_unique<UAMixerCatalog>(client, f.defaults);
        sources.channels = cached;  // as the app's sources read the catalog
        f.withServices = [this](EngineServices& services) { services.autoMapSources = &sources; };
        engine = &f.make(false);
        panel = std::make_unique<PanelState>(f.defaults, std::nullopt);
        selection = std::make_unique<KnobSelection>(f.defaults, std::nullopt);
    }

    AutoMapModel::Objects objects() {
        return {*engine, *panel, sources, [this] { return liveDevice; },
                [this](const SettingsPage& page) { opened.push_back(page); }};
    }

    DashboardView& show() {
        DashboardView::Setup setup{*engine, *panel,    *selection, f.defaults,
                                   zoom,    clipboard, labels};
        setup.uaCatalog = catalog.get();
        setup.liveDevice = [this] { return liveDevice; };
        setup.showSettingsPage = [this](const SettingsPage& page) { opened.push_back(page); };
        view = std::make_unique<DashboardView>(std::move(setup));
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QApplication::processEvents();
        return *view;
    }
};

// Pictures for a person to look at, written under the build folder and never compared.
void snapshot(QWidget& widget, bool dark, const QString& name) {
    widget.setPalette(dark ? AppearanceApplier::darkPalette() : AppearanceApplier::lightPalette());
    QApplication::processEvents();
    widget.resize(widget.sizeHint());
    QApplication::processEvents();
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    widget.grab().save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/") + name +
                       (dark ? "-dark" : "-light") + ".png");
}

QList<QCheckBox*> items(const QWidget& view) {
    return view.findChildren<QCheckBox*>("autoMapItem");
}

TEST(AutoMapView, NamesFromOutsideStayPlainTextAndTheButtonFollowsTheChecks) {
    Dashboard d;
    d.sources.channels = {uaChannel("<b>Vox</b>", 0), uaChannel("Gtr & Bass", 1)};
    d.panel->setAutoMap(AutoMapKind::uaConsole);
    AutoMapView view(d.objects(), 0);
    view.show();
    QApplication::processEvents();

    ASSERT_EQ(items(view).size(), 2);
    EXPECT_EQ(items(view)[0]->text(), "<b>Vox</b>");
    EXPECT_EQ(items(view)[1]->text(), "Gtr && Bass") << "an ampersand is no shortcut mark";
    for (auto* label : view.findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
    auto* map = view.findChild<QPushButton*>("autoMapMap");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->text(), QString::fromUtf8("Map to “Bank 1”"));
    EXPECT_TRUE(map->isEnabled());

    for (auto* box : items(view)) box->click();
    QApplication::processEvents();
    EXPECT_FALSE(map->isEnabled()) << "every channel unchecked";
    items(view)[1]->click();
    QApplication::processEvents();
    EXPECT_EQ(view.findChild<QLabel*>("autoMapPreview")->text(), "1 channel onto 1 control.");

    map->click();
    EXPECT_EQ(d.engine->config().mapping(0).parameter, "/devices/0/inputs/1");
    EXPECT_FALSE(d.panel->autoMap()->has_value());
}

TEST(AutoMapView, ThePickerSwitchesKindsAndAnEmptySourceLeadsToItsSettings) {
    Dashboard d;
    d.panel->setAutoMap(AutoMapKind::uaConsole);
    AutoMapView view(d.objects(), 0);
    view.show();
    QApplication::processEvents();
    std::vector<std::string> kinds;
    for (auto* button : view.findChildren<QToolButton*>()) {
        kinds.push_back(button->text().toStdString());
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"UA Console", "OBS Scenes", "Hue Lights",
                                               "Live Device", "Smart Controls"}));

    view.findChild<QToolButton*>("autoMapKind-obs")->click();
    QApplication::processEvents();
    EXPECT_EQ(*d.panel->autoMap(), AutoMapKind::obs);
    EXPECT_EQ(d.f.defaults.stringValue(PanelState::kAutoMapLastKey), "obs");
    EXPECT_EQ(view.findChild<QLabel*>("autoMapUnavailable")->text(), "OBS Studio isn't connected.");
    view.findChild<QPushButton*>("autoMapOpenSettings")->click();
    ASSERT_EQ(d.opened.size(), 1u);
    EXPECT_EQ(d.opened[0], SettingsPage::control(ControlPage::obs));
}

TEST(AutoMapView, TheBannerOpensUAConsoleOnTheShownBankOrGoesForGood) {
    Dashboard d({uaChannel("Vox", 0), uaChannel("Gtr", 1)});
    DashboardView& view = d.show();
    auto* banner = view.findChild<UAMapBanner*>("uaMapBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisibleTo(&view));

    view.findChild<QPushButton*>("uaMapMap")->click();
    QApplication::processEvents();
    EXPECT_EQ(*d.panel->autoMap(), AutoMapKind::uaConsole);
    auto* popover = view.findChild<QFrame*>("autoMapPopover");
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isVisible());
    auto* map = popover->findChild<QPushButton*>("autoMapMap");
    ASSERT_NE(map, nullptr);
    map->click();
    QApplication::processEvents();
    EXPECT_FALSE(popover->isVisible()) << "closed after the map";
    EXPECT_EQ(d.engine->config().mapping(1).kind, TargetKind::uaConsole) << "the grid's engine";
    EXPECT_FALSE(banner->isVisibleTo(&view)) << "a controller uses UA Console now";

    d.engine->undo();
    EXPECT_TRUE(banner->isVisibleTo(&view));
    view.findChild<QPushButton*>("uaMapNotNow")->click();
    EXPECT_FALSE(banner->isVisibleTo(&view));
    EXPECT_EQ(d.f.defaults.boolValue(UAMapOffer::kDismissedKey), true);
}

TEST(AutoMapView, TheBannerGoesAsSoonAsAnotherControllerMapsUAConsole) {
    test::DeviceManagerFixture d;
    const std::string text = toJson(std::vector<UAChannel>{uaChannel("Vox", 0)}).dump();
    d.defaults.setData(UAMixerCatalog::kCacheKey, Bytes(text.begin(), text.end()));
    test::FakeSocketFactory sockets{d.scheduler};
    test::SequentialRandomSource random;
    UAMixerClient client{sockets, d.scheduler, random};
    UAMixerCatalog catalog{client, d.defaults};
    DeviceManager& devices = d.make();
    PanelState panel(d.defaults, std::nullopt);
    UAMapBanner banner(
        UAMapOffer(d.defaults, &devices, [&] { return catalog.channels()->size(); }), &catalog,
        &devices, [&]() -> const ControlEngine& { return d.engine("Twister"); }, panel);
    EXPECT_FALSE(banner.isHidden());
    d.assign("KK", 256 + 3, TargetKind::uaConsole);
    EXPECT_TRUE(banner.isHidden());
    d.engine("KK").undo();
    EXPECT_FALSE(banner.isHidden());
}

TEST(AutoMapView, WithoutChannelsTheBannerTakesNoSpace) {
    Dashboard d;
    DashboardView& view = d.show();
    EXPECT_FALSE(view.findChild<UAMapBanner*>("uaMapBanner")->isVisibleTo(&view));
}

TEST(AutoMapView, SnapshotsOfTheBannerAndEachPageInLightAndDark) {
    for (const bool dark : {false, true}) {
        {
            Dashboard d({uaChannel("Vox", 0)});
            snapshot(d.show(), dark, "automap-banner");
        }
        Dashboard d;
        d.sources.channels = {uaChannel("Vox", 0),
                              uaChannel("<b>Gtr</b>", 1),
                              uaChannel("Keys L", 2),
                              uaChannel("Keys R", 3),
                              uaChannel("AUX 1", 4, UAChannel::Kind::aux),
                              uaChannel("Monitor", 5, UAChannel::Kind::monitor)};
        d.sources.scenes = {"Starting Soon", "Camera", "Screen & Camera", "BRB", "Ending"};
        d.sources.resources = {{"group:0", std::nullopt, "All Hue lights", "All lights"},
                               {"group:1", std::nullopt, "Living room", "Room"},
                               {"4", std::nullopt, "Desk lamp", ""},
                               {"5", std::set<HueControl>{}, "Hue smart plug", ""}};
        d.liveDevice = "Bass · Operator";
        d.engine->modifyConfig([](AppConfig& config) { config.bankNames[0] = "Mix"; });
        d.panel->hueMapper.chosen = {"group:1", "4"};
        d.panel->uaMapper.skipped = {"/devices/0/inputs/5"};
        for (const auto kind : {AutoMapKind::uaConsole, AutoMapKind::obs, AutoMapKind::hue,
                                AutoMapKind::liveDevice, AutoMapKind::smartControls}) {
            d.panel->setAutoMap(kind);
            AutoMapView view(d.objects(), 0);
            view.show();
            snapshot(view, dark, "automap-" + QString::fromUtf8(rawValue(kind).data()));
        }
        Dashboard empty;
        empty.panel->setAutoMap(AutoMapKind::hue);
        AutoMapView view(empty.objects(), 0);
        view.show();
        snapshot(view, dark, "automap-hue-unpaired");
    }
}

}  // namespace
}  // namespace veldrin
